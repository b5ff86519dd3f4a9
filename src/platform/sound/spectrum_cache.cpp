/*
 * Turns the spectrum element's dB messages into per-channel linear bands and releases each set
 * only when the pipeline's running time reaches it. Add parses a message and queues the set, and
 * Advance moves the due sets into current, where the last one moved wins. Read copies from current
 * alone, so Advance must run first for new sets to show.
 */
#include "platform/sound/spectrum_cache.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

unsigned int ContainerSize(const GValue* value)
{
    if (GST_VALUE_HOLDS_ARRAY(value))
        return gst_value_array_get_size(value);
    if (GST_VALUE_HOLDS_LIST(value))
        return gst_value_list_get_size(value);
    return 0;
}

const GValue* ContainerItem(const GValue* value, unsigned int index)
{
    return GST_VALUE_HOLDS_ARRAY(value) ? gst_value_array_get_value(value, index)
                                        : gst_value_list_get_value(value, index);
}

// Zero-fills first, so bands past the message's count stay 0. A non-float item or an empty
// container gives false.
bool ReadBands(const GValue* values, SpectrumBands& bands)
{
    bands.fill(0.0f);
    const unsigned int count = std::min<unsigned int>(ContainerSize(values), kSpectrumBands);
    for (unsigned int i = 0; i < count; ++i) {
        const GValue* item = ContainerItem(values, i);
        if (!G_VALUE_HOLDS_FLOAT(item))
            return false;
        bands[i] = LinearMagnitude(g_value_get_float(item));
    }
    return count > 0;
}

}  // namespace

float LinearMagnitude(float decibels)
{
    // The negated test also sends NaN to 0. Positive dB are capped at 0, so -20 dB gives 0.1 and
    // +3 dB gives 1.0.
    if (!(decibels > kSpectrumThresholdDb))
        return 0.0f;
    return std::pow(10.0f, std::min(decibels, 0.0f) / 20.0f);
}

void SpectrumCache::Add(const GstStructure* message)
{
    const GValue* magnitude = gst_structure_get_value(message, "magnitude");
    if (!magnitude)
        return;
    Set set;
    GstClockTime runningTime = 0;
    gst_structure_get_clock_time(message, "running-time", &runningTime);
    set.runningTime = runningTime;

    const unsigned int outer = ContainerSize(magnitude);
    const bool perChannel = outer > 0 && ContainerSize(ContainerItem(magnitude, 0)) > 0;
    if (perChannel) {
        for (unsigned int c = 0; c < outer; ++c) {
            SpectrumBands bands;
            // One unreadable channel drops the whole set.
            if (!ReadBands(ContainerItem(magnitude, c), bands))
                return;
            set.channels.push_back(bands);
        }
    } else {
        SpectrumBands bands;
        if (!ReadBands(magnitude, bands))
            return;
        set.channels.push_back(bands);
    }
    pending.push_back(std::move(set));
    // Past kMaxPending, the oldest set becomes current even before its time.
    if (pending.size() > kMaxPending) {
        current = std::move(pending.front());
        pending.pop_front();
    }
}

void SpectrumCache::Advance(std::uint64_t runningTimeNow)
{
    // Stops at the first set not yet due, so sets queued behind it wait even if their own time has
    // passed.
    while (!pending.empty() && pending.front().runningTime <= runningTimeNow) {
        current = std::move(pending.front());
        pending.pop_front();
    }
}

void SpectrumCache::Read(int channel, std::span<float> out) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    if (channel < 0 || static_cast<std::size_t>(channel) >= current.channels.size())
        return;
    const SpectrumBands& bands = current.channels[static_cast<std::size_t>(channel)];
    std::copy_n(bands.begin(), std::min(out.size(), bands.size()), out.begin());
}

void SpectrumCache::Clear()
{
    pending.clear();
    current = Set{};
}

}  // namespace sound
