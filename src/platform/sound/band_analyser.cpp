#include "platform/sound/band_analyser.h"

#include <gst/fft/gstfftf32.h>

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr int kBins = BandAnalyser::kBlockFrames / 2 + 1;
constexpr int kBinsPerBand = (kBins - 1) / kSpectrumBands;
// -80 dB: what the ear and the meters take for silence.
constexpr float kSilence = 1.0e-4f;

}  // namespace

BandAnalyser::BandAnalyser()
    : fft(gst_fft_f32_new(kBlockFrames, FALSE))
    , window(kBlockFrames)
    , windowed(kBlockFrames)
    , frequencies(kBins)
{
    // Triangle: 0 at both ends, 1 in the middle.
    const float half = (kBlockFrames - 1) / 2.0f;
    for (int i = 0; i < kBlockFrames; ++i)
        window[i] = 1.0f - std::fabs((float(i) - half) / half);
}

BandAnalyser::~BandAnalyser()
{
    if (fft)
        gst_fft_f32_free(fft);
}

void BandAnalyser::Analyse(std::span<const float> block, std::span<float> bands)
{
    std::fill(bands.begin(), bands.end(), 0.0f);
    if (!fft || block.size() != std::size_t(kBlockFrames))
        return;
    for (int i = 0; i < kBlockFrames; ++i) {
        const float v = block[i];
        windowed[i] = std::isfinite(v) ? v * window[i] : 0.0f;
    }
    auto* out = reinterpret_cast<GstFFTF32Complex*>(frequencies.data());
    gst_fft_f32_fft(fft, windowed.data(), out);
    const std::size_t count = std::min<std::size_t>(bands.size(), kSpectrumBands);
    for (std::size_t band = 0; band < count; ++band) {
        float power = 0;
        for (int bin = 0; bin < kBinsPerBand; ++bin) {
            const GstFFTF32Complex& c = out[band * kBinsPerBand + bin];
            power += c.r * c.r + c.i * c.i;
        }
        const float value = std::sqrt(power) / float(kBlockFrames);
        bands[band] = value >= kSilence ? value : 0.0f;
    }
}

}  // namespace sound
