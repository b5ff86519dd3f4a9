/*
 * Keeps the newest frames of a stream as per-channel float rings and reads windows of them back by
 * running time. Write converts up to two interleaved channels into floats scaled to about -1..1,
 * keeps only the last kCapacityFrames frames of a buffer, zeroes the ring when the rate changes,
 * and records the running time just after the buffer. Read turns the gap between that end time and
 * the asked time into a frame offset, clamps it to what the ring holds, and copies the window
 * across the ring's wrap. One mutex guards all state; Clear resets the counters, and its zero rate
 * makes the next Write rebuild the rings.
 */
#include "platform/sound/sample_ring.h"

#include <algorithm>
#include <cstring>

namespace sound {

namespace {

constexpr std::uint64_t kNsPerSecond = 1000000000ull;

// 0 for Unknown, which makes Write drop the buffer.
std::size_t BytesPerSample(SampleFormat format)
{
    switch (format) {
    case SampleFormat::S16:
        return 2;
    case SampleFormat::S32:
    case SampleFormat::F32:
        return 4;
    case SampleFormat::F64:
        return 8;
    case SampleFormat::Unknown:
        break;
    }
    return 0;
}

// One channel of interleaved samples into floats: the format's loop, so that it
// vectorises. Division by the power of two is exact, as is every int16 to float.
template <typename Sample, typename Convert>
void Deinterleave(const unsigned char* in, std::size_t frameBytes, std::size_t frames, float* out, Convert convert)
{
    for (std::size_t f = 0; f < frames; ++f) {
        Sample v;
        std::memcpy(&v, in + f * frameBytes, sizeof v);
        out[f] = convert(v);
    }
}

void ToFloats(const unsigned char* in, SampleFormat format, std::size_t frameBytes, std::size_t frames, float* out)
{
    switch (format) {
    case SampleFormat::S16:
        // Scaling by 32768 maps -32768..32767 onto -1..about 0.99997.
        Deinterleave<std::int16_t>(in, frameBytes, frames, out, [](std::int16_t v) { return float(v) / 32768.0f; });
        break;
    case SampleFormat::S32:
        Deinterleave<std::int32_t>(in, frameBytes, frames, out,
                                   [](std::int32_t v) { return float(double(v) / 2147483648.0); });
        break;
    case SampleFormat::F32:
        Deinterleave<float>(in, frameBytes, frames, out, [](float v) { return v; });
        break;
    case SampleFormat::F64:
        Deinterleave<double>(in, frameBytes, frames, out, [](double v) { return float(v); });
        break;
    case SampleFormat::Unknown:
        break;
    }
}

}  // namespace

SampleFormat SampleFormatOf(const char* name)
{
    if (!name)
        return SampleFormat::Unknown;
    // Only the little-endian interleaved names are known; any other format gives Unknown and is
    // skipped.
    const struct {
        const char* name;
        SampleFormat format;
    } known[] = {{"S16LE", SampleFormat::S16},
                 {"S32LE", SampleFormat::S32},
                 {"F32LE", SampleFormat::F32},
                 {"F64LE", SampleFormat::F64}};
    for (const auto& k : known)
        if (std::strcmp(name, k.name) == 0)
            return k.format;
    return SampleFormat::Unknown;
}

void SampleRing::Write(const void* data, std::size_t bytes, SampleFormat format, int channels, int frameRate,
                       std::uint64_t runningTimeNs)
{
    const std::size_t sampleBytes = BytesPerSample(format);
    if (sampleBytes == 0 || channels <= 0 || frameRate <= 0 || !data)
        return;
    const std::size_t frameBytes = sampleBytes * std::size_t(channels);
    // A trailing partial frame is ignored: 4102 bytes of 4-byte frames give 1025 frames.
    const std::size_t frames = bytes / frameBytes;
    // A buffer longer than the ring keeps only its newest frames: 20000 frames keep 16384 and skip
    // the first 3616.
    const std::size_t kept = std::min(frames, kCapacityFrames);
    const auto* bytesIn = static_cast<const unsigned char*>(data) + (frames - kept) * frameBytes;
    // Channels past two are not stored but still count in frameBytes, so each frame's stride stays
    // right.
    const int used = std::min(channels, kMaxChannels);

    std::lock_guard guard(lock);
    // Also taken on the first write after construction or Clear (rate 0), which is when the rings
    // get their storage.
    if (frameRate != rate) {
        for (auto& channel : samples)
            channel.assign(kCapacityFrames, 0.0f);
        written = 0;
        rate = frameRate;
    }
    // At most two runs: up to the ring's end, then from its start.
    const std::size_t at = std::size_t(written % kCapacityFrames);
    // For example, with written 16000 and kept 1000, 384 frames go at the end and 616 at the
    // start.
    const std::size_t first = std::min(kept, kCapacityFrames - at);
    for (int c = 0; c < used; ++c) {
        const unsigned char* in = bytesIn + std::size_t(c) * sampleBytes;
        ToFloats(in, format, frameBytes, first, samples[c].data() + at);
        ToFloats(in + first * frameBytes, format, frameBytes, kept - first, samples[c].data());
    }
    written += kept;
    channelCount = used;
    // The end time counts every frame of the buffer, skipped or not: 1024 frames at 48000 Hz add
    // 21333333 ns.
    endTimeNs = runningTimeNs + std::uint64_t(frames) * kNsPerSecond / std::uint64_t(frameRate);
}

bool SampleRing::Read(int channel, std::uint64_t runningTimeNs, std::span<float> out) const
{
    std::lock_guard guard(lock);
    const std::uint64_t held = std::min<std::uint64_t>(written, kCapacityFrames);
    // On failure the window is filled with zeros.
    if (channel < 0 || channel >= channelCount || rate <= 0 || held < out.size()) {
        std::fill(out.begin(), out.end(), 0.0f);
        return false;
    }
    // How far the newest frame lies ahead of the time asked for, in frames.
    const std::uint64_t aheadNs = endTimeNs > runningTimeNs ? endTimeNs - runningTimeNs : 0;
    // Rounded to the nearest frame: 10 ms at 48000 Hz is 480 frames.
    std::uint64_t ahead = (aheadNs * std::uint64_t(rate) + kNsPerSecond / 2) / kNsPerSecond;
    // The clamp keeps the window inside what is held: with 16384 held and 1024 asked, at most
    // 15360 frames back.
    ahead = std::min<std::uint64_t>(ahead, held - out.size());
    const std::uint64_t end = written - ahead;  // one past the last frame read
    const std::uint64_t start = end - out.size();
    const std::vector<float>& ring = samples[channel];
    const std::size_t from = std::size_t(start % kCapacityFrames);
    // The window may wrap: the part up to the ring's end is copied first, the rest from its start.
    const std::size_t first = std::min(out.size(), kCapacityFrames - from);
    std::copy_n(ring.begin() + std::ptrdiff_t(from), first, out.begin());
    std::copy_n(ring.begin(), out.size() - first, out.begin() + std::ptrdiff_t(first));
    return true;
}

std::uint64_t SampleRing::EndTime() const
{
    std::lock_guard guard(lock);
    return endTimeNs;
}

void SampleRing::Clear()
{
    std::lock_guard guard(lock);
    written = 0;
    endTimeNs = 0;
    // A rate of 0 makes the next Write zero and refill every ring.
    rate = 0;
    channelCount = 0;
}

}  // namespace sound
