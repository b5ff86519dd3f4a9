#include "visualiser/spectrum_read.h"

#include "audio/playback.h"

#include <algorithm>
#include <cmath>

namespace {

SpectrumSource source = nullptr;

int ReadStream(std::span<float> values, int channelOffset)
{
    return sound::GetChannelSpectrum(StreamChannel, values, channelOffset);
}

}  // namespace

int ReadChannelSpectrum(std::span<float> values, int channelOffset)
{
    std::fill(values.begin(), values.end(), 0.0f);
    const int result = (source ? source : ReadStream)(values, channelOffset);
    if (result != 0)
        std::fill(values.begin(), values.end(), 0.0f);
    return result;
}

int SpectrumLevel(float value, float factor, int high)
{
    const float scaled = value * factor;
    if (!(scaled > 0))
        return 0;  // also NaN
    if (scaled >= float(high))
        return high;  // also infinity
    return int(scaled);
}

void SetSpectrumSource(SpectrumSource s)
{
    source = s;
}
