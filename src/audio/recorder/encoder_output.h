#pragma once
// The encoder's output: a fixed buffer in front of the output file. Codecs append what
// they produce; whatever does not fit goes to the file first, so output of any size is
// neither cut off nor written past the buffer, and nothing is allocated per block.
#include <array>
#include <cstddef>
#include <cstdio>

class EncoderOutput {
public:
    static constexpr std::size_t Capacity = 16384;

    // The file the bytes go to; none drops them.
    void SetFile(std::FILE* target) { file = target; }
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
    // Writes what the buffer holds to the file (write errors are ignored) and empties it.
    void Flush();

private:
    std::array<unsigned char, Capacity> buffer{};
    std::size_t length = 0;
    std::FILE* file = nullptr;
};
