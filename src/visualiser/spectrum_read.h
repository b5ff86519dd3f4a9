#pragma once
// Reading the playing channel's spectrum, and turning values into bounded levels.
//
// Within one frame (a SpectrumFrame lives) each channel is read from the sound layer at
// most once: the meters and the style share what was read, and a frame that uses band 0
// alone asks for band 0 alone. Outside a frame every read goes to the sound layer.
#include <span>

// Reads the 64 values of channel offset 0 (left) or 1 (right) of StreamChannel with the
// triangle window; 0 on success. Values are zero-filled on a failure.
int ReadChannelSpectrum(std::span<float> values, int channelOffset);
// The first of those values (band 0), 0 when the read fails.
float ReadChannelLowestBand(int channelOffset);

// value x factor truncated toward zero, clamped to 0..high. Any value the sound layer
// might give (negative, above 1, NaN, infinite) ends inside 0..high.
int SpectrumLevel(float value, float factor, int high);

// The reads of one frame, for as long as it lives. A channel that the frame reads whole
// anyway gives band 0 from that read.
class SpectrumFrame {
public:
    SpectrumFrame(bool leftReadWhole, bool rightReadWhole);
    ~SpectrumFrame();
    SpectrumFrame(const SpectrumFrame&) = delete;
    SpectrumFrame& operator=(const SpectrumFrame&) = delete;
};

// Where the frames read the spectrum from; tests script it. Null restores the stream.
using SpectrumSource = int (*)(std::span<float> values, int channelOffset);
void SetSpectrumSource(SpectrumSource source);
