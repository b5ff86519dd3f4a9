#pragma once
// 64 linear spectrum bands from a block of samples: one 1024-point FFT (GStreamer's own)
// under a triangle window computed once, 8 FFT bins to a band from 0 Hz up to half the
// rate. A band's value is the root of its bins' summed power over the block length, so a
// full-scale sine gives about 0.3 in its band; values below -80 dB count as 0 (silence).
#include "platform/sound/sound.h"

#include <array>
#include <span>
#include <vector>

typedef struct _GstFFTF32 GstFFTF32;

namespace sound {

class BandAnalyser {
public:
    static constexpr int kBlockFrames = 1024;

    BandAnalyser();
    ~BandAnalyser();
    BandAnalyser(const BandAnalyser&) = delete;
    BandAnalyser& operator=(const BandAnalyser&) = delete;

    // block holds kBlockFrames samples; bands receives kSpectrumBands values >= 0.
    void Analyse(std::span<const float> block, std::span<float> bands);

private:
    GstFFTF32* fft = nullptr;
    std::vector<float> window;
    std::vector<float> windowed;
    std::vector<std::array<float, 2>> frequencies;
};

}  // namespace sound
