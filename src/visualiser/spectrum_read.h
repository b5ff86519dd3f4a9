#pragma once
// Reading the playing channel's spectrum, and turning values into bounded levels.
#include <span>

// Reads the 64 values of channel offset 0 (left) or 1 (right) of StreamChannel with the
// triangle window; 0 on success. Values are zero-filled on a failure.
int ReadChannelSpectrum(std::span<float> values, int channelOffset);

// value x factor truncated toward zero, clamped to 0..high. Any value the sound layer
// might give (negative, above 1, NaN, infinite) ends inside 0..high.
int SpectrumLevel(float value, float factor, int high);

// Where the frames read the spectrum from; tests script it. Null restores the stream.
using SpectrumSource = int (*)(std::span<float> values, int channelOffset);
void SetSpectrumSource(SpectrumSource source);
