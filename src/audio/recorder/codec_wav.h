#pragma once
// Uncompressed WAV: a 44-byte RIFF header with 16-bit PCM, then the samples as they
// arrive. The two sizes in the header start at 0; the encoder sets them to what the
// file holds each time it puts the file on the disk and once more at the stop, so a
// recording that was killed or cut off loses at most its last seconds.
#include "audio/recorder/encoder_codec.h"

#include <array>
#include <cstdint>
#include <cstdio>

inline constexpr int WavHeaderBytes = 44;

class FModEncoderCodecWav final : public IFModEncoderCodec {
public:
    int Init() override { return 1; }
    void Close() override { }
    int Begin(int channels, float frequency, float quality, EncoderOutput& out) override;
    void Encode(const void* pcm, int bytes, EncoderOutput& out) override;
    void Finish(EncoderOutput&) override { }

private:
    std::array<unsigned char, WavHeaderBytes> header{};
};

// Sets the RIFF size (file length - 8) and data size (file length - 44) of a WAV file
// open for writing. Both stay below 4 GiB: a longer file keeps the largest sizes that
// still hold whole frames, so a reader sees the first 4 GiB instead of a wrapped size.
void WriteWavSizes(std::FILE* file, int blockAlign);
// The two sizes for a file of that length.
struct WavSizes {
    std::uint32_t riff;
    std::uint32_t data;
};
WavSizes WavSizesFor(std::uint64_t fileLength, int blockAlign);
