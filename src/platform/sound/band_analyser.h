#pragma once
// 64 linear spectrum bands from a block of samples: one 1024-point FFT (GStreamer's own)
// under a triangle window computed once, 8 FFT bins to a band from 0 Hz up to half the
// rate. A band's value is the root of its bins' summed power, scaled by the window's
// power so that a sine of amplitude a whose energy falls inside one band reads a there:
// a full-scale sine centred in a band gives about 1.0. Values are clamped to 0..1, and
// below -80 dB of full scale they count as 0 (silence).
//
// Band 0 alone (the level meters') comes from its 8 bins summed directly, far cheaper
// than the whole transform; the whole analysis takes band 0 from the same sums, so
// both give exactly the same value.
#include "platform/sound/sound.h"

#include <array>
#include <span>
#include <vector>

typedef struct _GstFFTF32 GstFFTF32;

namespace sound {

class BandAnalyser {
public:
    static constexpr int kBlockFrames = 1024;
    static constexpr int kBinsPerBand = kBlockFrames / 2 / kSpectrumBands;

    BandAnalyser();
    ~BandAnalyser();
    BandAnalyser(const BandAnalyser&) = delete;
    BandAnalyser& operator=(const BandAnalyser&) = delete;

    // block holds kBlockFrames samples; bands receives kSpectrumBands values in 0..1.
    void Analyse(std::span<const float> block, std::span<float> bands);
    // What Analyse gives as band 0, from a block of kBlockFrames samples (else 0).
    float LowestBand(std::span<const float> block) const;

private:
    float BandValue(float power) const;

    GstFFTF32* fft = nullptr;
    std::vector<float> window;
    std::vector<float> windowed;
    std::vector<std::array<float, 2>> frequencies;
    // The window times cos and sin of band 0's bins, per sample: [n][bin].
    std::vector<std::array<float, kBinsPerBand>> lowCos;
    std::vector<std::array<float, kBinsPerBand>> lowSin;
    float powerScale = 0;  // turns a band's summed power into its squared amplitude
};

}  // namespace sound
