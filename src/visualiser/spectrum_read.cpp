/*
 * Reads channel spectra from the sound layer, or from a scripted SpectrumSource, and turns values
 * into bounded levels. While a SpectrumFrame lives, each channel's whole read is cached so that
 * the meters and the style share it. The frame's constructor clears both caches and records which
 * channels read all 64 values; its destructor turns caching off. ReadChannelLowestBand reuses a
 * cached band 0, or asks the sound layer for that band alone.
 */
#include "visualiser/spectrum_read.h"

#include "audio/playback.h"
#include "visualiser/visualiser_state.h"

#include <algorithm>
#include <cmath>

namespace {

SpectrumSource source = nullptr;

// What one frame has read so far, per channel.
struct ChannelReads {
    bool readWhole = false;  // the frame reads all 64 values
    bool allRead = false;
    bool lowestRead = false;
    int result = 0;
    SpectrumArray values{};
};
bool inFrame = false;
ChannelReads frameReads[2];

int ReadFromSource(std::span<float> values, int channelOffset)
{
    // Zero-filling both before and after the call means a failing read always leaves zeros,
    // whatever the source wrote.
    std::fill(values.begin(), values.end(), 0.0f);
    const int result
        = source ? source(values, channelOffset) : sound::GetChannelSpectrum(StreamChannel, values, channelOffset);
    if (result != 0)
        std::fill(values.begin(), values.end(), 0.0f);
    return result;
}

ChannelReads* FrameReadsOf(int channelOffset)
{
    return inFrame && channelOffset >= 0 && channelOffset < 2 ? &frameReads[channelOffset] : nullptr;
}

}  // namespace

int ReadChannelSpectrum(std::span<float> values, int channelOffset)
{
    ChannelReads* reads = FrameReadsOf(channelOffset);
    // Outside a frame, or with a span of another size, every call goes straight to the source.
    if (!reads || values.size() != reads->values.size())
        return ReadFromSource(values, channelOffset);
    if (!reads->allRead) {
        reads->result = ReadFromSource(reads->values, channelOffset);
        // A whole read also supplies band 0 to later ReadChannelLowestBand calls in the same
        // frame.
        reads->allRead = reads->lowestRead = true;
    }
    std::copy(reads->values.begin(), reads->values.end(), values.begin());
    return reads->result;
}

float ReadChannelLowestBand(int channelOffset)
{
    ChannelReads* reads = FrameReadsOf(channelOffset);
    if (reads && reads->lowestRead)
        return reads->values[0];
    if (source || (reads && reads->readWhole)) {
        // A scripted spectrum has no cheaper way to band 0; a frame that reads the whole
        // spectrum shares that read.
        SpectrumArray values;
        ReadChannelSpectrum(values, channelOffset);
        return values[0];
    }
    float value = 0.0f;
    if (sound::GetChannelLowestBand(StreamChannel, channelOffset, value) != 0)
        value = 0.0f;
    if (reads) {
        // allRead stays false, so a later whole read in this frame still goes to the source.
        reads->values[0] = value;
        reads->lowestRead = true;
    }
    return value;
}

int SpectrumLevel(float value, float factor, int high)
{
    const float scaled = value * factor;
    // For example, 0.05 with factor 500 and high 40 gives 25. NaN fails the comparison and gives
    // 0.
    if (!(scaled > 0))
        return 0;  // also NaN
    if (scaled >= float(high))
        return high;  // also infinity
    return int(scaled);
}

SpectrumFrame::SpectrumFrame(bool leftReadWhole, bool rightReadWhole)
{
    frameReads[0] = frameReads[1] = ChannelReads{};
    frameReads[0].readWhole = leftReadWhole;
    frameReads[1].readWhole = rightReadWhole;
    inFrame = true;
}

SpectrumFrame::~SpectrumFrame()
{
    inFrame = false;
}

void SetSpectrumSource(SpectrumSource s)
{
    source = s;
}
