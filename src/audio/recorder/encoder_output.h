#pragma once
// The encoder's output: a fixed buffer in front of the output file. Codecs append what
// they produce; whatever does not fit goes to the file first, so output of any size is
// neither cut off nor written past the buffer, and nothing is allocated per block.
// The first write that fails (a full disk, the file-size limit) is kept as its errno,
// and from then on nothing more goes to the file: it keeps what reached it.
#include <array>
#include <cstddef>
#include <cstdio>

class EncoderOutput {
public:
    static constexpr std::size_t Capacity = 16384;

    // The file the bytes go to, with no failure yet; none drops them.
    void SetFile(std::FILE* target)
    {
        file = target;
        error = 0;
    }
    std::FILE* File() const { return file; }

    // Appends bytes, writing the buffer to the file whenever it is full.
    void Append(const void* data, std::size_t bytes);
    // Makes room for at least `bytes` (up to Capacity) of output written in place.
    void Reserve(std::size_t bytes);
    unsigned char* Space() { return buffer.data() + length; }
    std::size_t Free() const { return Capacity - length; }
    // Counts `bytes` written in place at Space().
    void Commit(std::size_t bytes);
    std::size_t Length() const { return length; }
    // Writes what the buffer holds to the file and empties it.
    void Flush();
    // The errno of the first failed write to the file; 0 while every write went through.
    int Error() const { return error; }
    // Notes a failure of the file found elsewhere (flushing, syncing); the first one stays.
    void Fail(int errorNumber);

private:
    std::array<unsigned char, Capacity> buffer{};
    std::size_t length = 0;
    std::FILE* file = nullptr;
    int error = 0;
};
