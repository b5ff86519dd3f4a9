#include "audio/recorder/codec_wav.h"

#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t FormatChunkBytes = 16;
constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t BitsPerSample = 16;
constexpr off_t RiffSizeOffset = 4;
constexpr off_t DataSizeOffset = 40;
constexpr std::uint64_t RiffHeadBytes = 8;
constexpr std::uint64_t LargestSize = 0xFFFFFFFFu;

// A chunk tag: its four letters, without the NUL that ends the literal.
void PutTag(unsigned char* at, const char (&tag)[5])
{
    std::memcpy(at, tag, 4);  // NOLINT(bugprone-not-null-terminated-result): RIFF tags carry no NUL
}

void Put16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Straight to the file, past the stream's buffer: after a failed write (the disk full,
// the file-size limit) that buffer still holds bytes it cannot write, and a seek
// through the stream would fail on them.
void Write32At(int fd, off_t offset, std::uint32_t value)
{
    unsigned char bytes[4];
    Put32(bytes, value);
    [[maybe_unused]] const ssize_t written = pwrite(fd, bytes, sizeof bytes, offset);
}

}  // namespace

int FModEncoderCodecWav::Begin(int channels, float frequency, float, EncoderOutput& out)
{
    const auto rate = static_cast<std::uint32_t>(frequency);
    const auto align = static_cast<std::uint16_t>(channels * 2);
    unsigned char* h = header.data();
    PutTag(h, "RIFF");
    Put32(h + 4, 0);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    Put32(h + 16, FormatChunkBytes);
    Put16(h + 20, PcmFormat);
    Put16(h + 22, static_cast<std::uint16_t>(channels));
    Put32(h + 24, rate);
    Put32(h + 28, rate * static_cast<std::uint32_t>(channels) * BitsPerSample / 8);
    Put16(h + 32, align);
    Put16(h + 34, BitsPerSample);
    PutTag(h + 36, "data");
    Put32(h + 40, 0);
    out.Append(h, header.size());
    return 1;
}

void FModEncoderCodecWav::Encode(const void* pcm, int bytes, EncoderOutput& out)
{
    if (bytes > 0)
        out.Append(pcm, static_cast<std::size_t>(bytes));
}

WavSizes WavSizesFor(std::uint64_t fileLength, int blockAlign)
{
    std::uint64_t data = fileLength > WavHeaderBytes ? fileLength - WavHeaderBytes : 0;
    const std::uint64_t riffExtra = WavHeaderBytes - RiffHeadBytes;
    if (data + riffExtra > LargestSize) {
        const std::uint64_t align = blockAlign > 0 ? static_cast<std::uint64_t>(blockAlign) : 1;
        data = (LargestSize - riffExtra) / align * align;
    }
    return {static_cast<std::uint32_t>(data + riffExtra), static_cast<std::uint32_t>(data)};
}

void WriteWavSizes(std::FILE* file, int blockAlign)
{
    std::fflush(file);  // may fail; the sizes are of what reached the file
    const int fd = fileno(file);
    struct stat info = {};
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size < 0)
        return;
    const WavSizes sizes = WavSizesFor(static_cast<std::uint64_t>(info.st_size), blockAlign);
    Write32At(fd, RiffSizeOffset, sizes.riff);
    Write32At(fd, DataSizeOffset, sizes.data);
}
