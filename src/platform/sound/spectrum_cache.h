#pragma once
// The latest spectrum of a stream, per channel, as linear magnitudes.
//
// The spectrum element sees each block before the audio output plays it, so every set
// waits here until the pipeline's running time reaches the set's own; reads then match
// what is heard, not what was decoded a buffer ahead. GUI thread only.
#include "platform/sound/sound.h"

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

typedef struct _GstStructure GstStructure;

namespace sound {

constexpr float kSpectrumThresholdDb = -80.0f;

using SpectrumBands = std::array<float, kSpectrumBands>;

// dB of the spectrum element to linear magnitude; the threshold (silence) gives 0.
float LinearMagnitude(float decibels);

class SpectrumCache {
public:
    // A "spectrum" element message; ignored when it holds no magnitudes.
    void Add(const GstStructure* message);
    // Makes every set whose running time has come the current one.
    void Advance(std::uint64_t runningTimeNow);
    // Copies channel's bands into out (kSpectrumBands values); zeros before any set.
    void Read(int channel, std::span<float> out) const;
    void Clear();

private:
    struct Set {
        std::uint64_t runningTime = 0;
        std::vector<SpectrumBands> channels;
    };
    // Two seconds at 30 sets a second: older sets are due anyway.
    static constexpr std::size_t kMaxPending = 60;

    std::deque<Set> pending;
    Set current;
};

}  // namespace sound
