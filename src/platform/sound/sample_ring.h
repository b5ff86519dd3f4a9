#pragma once
// The newest decoded frames of a playing stream, per channel, with their running times,
// so that the spectrum is computed on demand from what is being heard.
//
// Guarantees: Write runs on the streaming thread (a pad probe), Read and Clear on the GUI
// thread; one mutex guards the ring, held only to copy samples. Frames of a format the
// ring does not read (anything but interleaved S16LE, S32LE, F32LE, F64LE) are skipped.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace sound {

enum class SampleFormat { Unknown, S16, S32, F32, F64 };

class SampleRing {
public:
    // Enough to reach back from the newest frame to the one being heard: an audio sink
    // takes buffers up to its own buffer time (~200 ms) before it plays them.
    static constexpr std::size_t kCapacityFrames = 16384;
    static constexpr int kMaxChannels = 2;

    // Interleaved frames whose first frame plays at runningTimeNs.
    void Write(const void* data, std::size_t bytes, SampleFormat format, int channels, int rate,
               std::uint64_t runningTimeNs);
    // The out.size() frames of channel that end at runningTimeNs (clamped to what the
    // ring holds); false while it holds fewer frames than asked for.
    bool Read(int channel, std::uint64_t runningTimeNs, std::span<float> out) const;
    // The running time just after the newest frame written; 0 when none.
    std::uint64_t EndTime() const;
    void Clear();

private:
    mutable std::mutex lock;
    std::vector<float> samples[kMaxChannels];
    std::uint64_t written = 0;    // frames written in all
    std::uint64_t endTimeNs = 0;  // running time just after the newest frame
    int rate = 0;
    int channelCount = 0;
};

SampleFormat SampleFormatOf(const char* formatName);

}  // namespace sound
