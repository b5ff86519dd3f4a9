#include "platform/sound/band_analyser.h"

#include <gst/fft/gstfftf32.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace sound {

namespace {

constexpr int kBins = BandAnalyser::kBlockFrames / 2 + 1;
// -80 dB of full scale: what the ear and the meters take for silence.
constexpr float kSilence = 1.0e-4f;

float Finite(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

using Lanes = float __attribute__((vector_size(16)));

Lanes LoadLanes(const float* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StoreLanes(Lanes v, float* p)
{
    std::memcpy(p, &v, sizeof v);
}

// Whether all of a block's kBlockFrames samples are finite: v - v is 0 for those alone.
bool AllFinite(const float* block)
{
    using LaneInts = int __attribute__((vector_size(16)));
    LaneInts finite = {-1, -1, -1, -1};
    for (int n = 0; n < BandAnalyser::kBlockFrames; n += 4) {
        const Lanes v = LoadLanes(block + n);
        finite &= (v - v) == 0.0f;
    }
    return (finite[0] & finite[1] & finite[2] & finite[3]) != 0;
}

}  // namespace

BandAnalyser::BandAnalyser()
    : fft(gst_fft_f32_new(kBlockFrames, FALSE))
    , window(kBlockFrames)
    , windowed(kBlockFrames)
    , frequencies(kBins)
    , lowCos(kBlockFrames)
    , lowSin(kBlockFrames)
{
    // Triangle: 0 at both ends, 1 in the middle.
    const double half = (kBlockFrames - 1) / 2.0;
    double windowPower = 0;
    for (int i = 0; i < kBlockFrames; ++i) {
        window[i] = float(1.0 - std::fabs((i - half) / half));
        windowPower += double(window[i]) * window[i];
        for (int bin = 0; bin < kBinsPerBand; ++bin) {
            const double angle = 2 * std::numbers::pi * bin * i / kBlockFrames;
            lowCos[i][bin] = float(window[i] * std::cos(angle));
            lowSin[i][bin] = float(window[i] * -std::sin(angle));
        }
    }
    // A sine of amplitude a puts a^2 / 4 x N x (sum of w^2) into the positive bins.
    powerScale = float(4.0 / (kBlockFrames * windowPower));
}

BandAnalyser::~BandAnalyser()
{
    if (fft)
        gst_fft_f32_free(fft);
}

float BandAnalyser::BandValue(float power) const
{
    const float value = std::min(std::sqrt(power * powerScale), 1.0f);
    return value >= kSilence ? value : 0.0f;
}

float BandAnalyser::LowestBand(std::span<const float> block) const
{
    if (block.size() != std::size_t(kBlockFrames))
        return 0.0f;
    // Eight independent sums per part, held in four registers of four lanes: each lane
    // adds exactly as a scalar sum of its bin would.
    static_assert(kBinsPerBand == 8);
    // Decoded sound is finite: the samples are checked once, not one by one in the sums.
    std::array<float, kBlockFrames> finite;
    const float* samples = block.data();
    if (!AllFinite(samples)) {
        std::transform(block.begin(), block.end(), finite.begin(), Finite);
        samples = finite.data();
    }
    Lanes re0{}, re1{}, im0{}, im1{};
    for (int n = 0; n < kBlockFrames; ++n) {
        const float v = samples[n];
        const float* c = lowCos[n].data();
        const float* s = lowSin[n].data();
        re0 += v * LoadLanes(c);
        re1 += v * LoadLanes(c + 4);
        im0 += v * LoadLanes(s);
        im1 += v * LoadLanes(s + 4);
    }
    std::array<float, kBinsPerBand> re{}, im{};
    StoreLanes(re0, re.data());
    StoreLanes(re1, re.data() + 4);
    StoreLanes(im0, im.data());
    StoreLanes(im1, im.data() + 4);
    float power = 0;
    for (int bin = 0; bin < kBinsPerBand; ++bin)
        power += re[bin] * re[bin] + im[bin] * im[bin];
    return BandValue(power);
}

void BandAnalyser::Analyse(std::span<const float> block, std::span<float> bands)
{
    std::fill(bands.begin(), bands.end(), 0.0f);
    if (!fft || block.size() != std::size_t(kBlockFrames))
        return;
    for (int i = 0; i < kBlockFrames; ++i)
        windowed[i] = Finite(block[i]) * window[i];
    auto* out = reinterpret_cast<GstFFTF32Complex*>(frequencies.data());
    gst_fft_f32_fft(fft, windowed.data(), out);
    const std::size_t count = std::min<std::size_t>(bands.size(), kSpectrumBands);
    for (std::size_t band = 1; band < count; ++band) {
        float power = 0;
        for (int bin = 0; bin < kBinsPerBand; ++bin) {
            const GstFFTF32Complex& c = out[band * kBinsPerBand + bin];
            power += c.r * c.r + c.i * c.i;
        }
        bands[band] = BandValue(power);
    }
    if (count > 0)
        bands[0] = LowestBand(block);
}

}  // namespace sound
