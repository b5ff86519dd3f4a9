// The spectrum computed on demand: the ring of newest frames and the 64-band analysis.
#include "platform/sound/band_analyser.h"
#include "platform/sound/sample_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using sound::BandAnalyser;
using sound::SampleFormat;
using sound::SampleRing;

// Rate is used to make the samples, to place the band centres and to turn frame counts into
// nanoseconds, so changing it moves all three together.
constexpr int Rate = 44100;
constexpr std::uint64_t NsPerSecond = 1000000000ull;

// Sample n of the result is amplitude * sin(2π · hz · (startFrame + n) / Rate). A non-zero
// startFrame begins the wave part-way through its phase; for example, 77 starts 77 samples in.
std::vector<float> Sine(double hz, double amplitude, int frames, int startFrame = 0)
{
    std::vector<float> v(frames);
    for (int i = 0; i < frames; ++i)
        v[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * (startFrame + i) / Rate));
    return v;
}

// A new analyser is made for each block, so nothing carries over from an earlier block. The output
// is sized to kSpectrumBands before Analyse fills it.
std::vector<float> Bands(const std::vector<float>& block)
{
    BandAnalyser analyser;
    std::vector<float> bands(sound::kSpectrumBands);
    analyser.Analyse(block, bands);
    return bands;
}

// The centre frequency of band k: 8 FFT bins to a band, 1024 points.
double BandCentre(int band)
{
    // This gives the midpoint between the band's first and last bin. With 8 bins per band and 1024
    // points, band 0 is (0 + 4 - 0.5) * 44100 / 1024 ≈ 150.7 Hz and band 1 is 11.5 * 43.07 ≈ 495.3
    // Hz.
    return (band * BandAnalyser::kBinsPerBand + BandAnalyser::kBinsPerBand / 2.0 - 0.5) * Rate
        / BandAnalyser::kBlockFrames;
}

TEST(SpectrumBands, AFullScaleSineCentredInABandReadsAboutOneThereAndSilenceZero)
{
    // The chosen bands cover both ends of the range, from the lowest band to band 63.
    for (int band : {0, 1, 8, 20, 32, 63}) {
        const std::vector<float> bands = Bands(Sine(BandCentre(band), 1.0, BandAnalyser::kBlockFrames));
        // The loudest band must be exactly the one the sine was centred in.
        EXPECT_EQ(std::max_element(bands.begin(), bands.end()) - bands.begin(), band);
        EXPECT_GE(bands[band], 0.95f) << "band " << band;
        EXPECT_LE(bands[band], 1.0f) << "band " << band;
        const std::vector<float> quieter = Bands(Sine(BandCentre(band), 0.1, BandAnalyser::kBlockFrames));
        // A tone at a tenth of the amplitude must read a tenth as high, so the readings scale
        // linearly with amplitude and not in decibels.
        EXPECT_NEAR(quieter[band], bands[band] / 10, 1e-3) << "linear in the amplitude";
        // The guard keeps band + 20 inside the 64 bands; without it, band 63 would index past the
        // end.
        if (band < 40) {
            EXPECT_EQ(bands[band + 20], 0.0f) << "far bands stay below -80 dB";
        }
    }
    // A silent block must give exactly zero in every band, not small positive values.
    for (float v : Bands(std::vector<float>(BandAnalyser::kBlockFrames, 0.0f)))
        EXPECT_EQ(v, 0.0f);
}

// Louder than any sine: a full-scale square wave and full-scale noise.
std::vector<std::vector<float>> LoudBlocks()
{
    std::vector<float> square(BandAnalyser::kBlockFrames), noise(BandAnalyser::kBlockFrames);
    // The fixed seed makes the noise block the same on every run.
    std::uint32_t state = 12345;
    for (int i = 0; i < BandAnalyser::kBlockFrames; ++i) {
        square[i] = std::sin(2 * std::numbers::pi * 60 * i / Rate) >= 0 ? 1.0f : -1.0f;
        // This is one linear congruential step. The unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // state >> 8 lies in 0 .. 2^24 - 1, and dividing by 2^23 maps it to 0 .. 2, so the sample
        // lies in [-1, 1). For example, 2^23 gives 0.0.
        noise[i] = float(state >> 8) / float(1 << 23) - 1.0f;
    }
    return {square, noise};
}

TEST(SpectrumBands, NoSignalReadsAboveOne)
{
    for (const std::vector<float>& block : LoudBlocks())
        for (float v : Bands(block))
            EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    const std::vector<float> square = Bands(LoudBlocks()[0]);
    // An exact 1.0 shows that the reading is clamped, not just large.
    EXPECT_EQ(square[0], 1.0f) << "a full-scale 60 Hz square wave fills band 0 (clamped)";
}

TEST(SpectrumBands, BandZeroAloneIsExactlyTheWholeAnalysisBandZero)
{
    std::vector<std::vector<float>> blocks = LoudBlocks();
    blocks.push_back(Sine(BandCentre(0), 0.5, BandAnalyser::kBlockFrames));
    blocks.push_back(Sine(90, 0.2, BandAnalyser::kBlockFrames, 77));
    blocks.push_back(Sine(BandCentre(5), 1.0, BandAnalyser::kBlockFrames));  // band 0 silent
    blocks.push_back(std::vector<float>(BandAnalyser::kBlockFrames, 0.0f));
    // The all-NaN block must give a non-NaN value from both calls, because NaN never compares
    // equal.
    blocks.push_back(std::vector<float>(BandAnalyser::kBlockFrames, std::numeric_limits<float>::quiet_NaN()));
    BandAnalyser analyser;
    for (const std::vector<float>& block : blocks) {
        std::vector<float> bands(sound::kSpectrumBands);
        analyser.Analyse(block, bands);
        // LowestBand must match band 0 of the full analysis bit for bit, for loud, quiet, silent
        // and NaN blocks alike.
        EXPECT_EQ(analyser.LowestBand(block), bands[0]);
    }
    EXPECT_EQ(analyser.LowestBand(std::vector<float>(10, 1.0f)), 0.0f) << "a block of the wrong length";
}

TEST(SpectrumBands, BadSamplesAndBadBlocksGiveFiniteValuesAtLeastZero)
{
    std::vector<float> block = Sine(440, 1.0, BandAnalyser::kBlockFrames);
    // Single NaN and infinite samples in an otherwise normal block must not spread into the band
    // values.
    block[10] = std::numeric_limits<float>::quiet_NaN();
    block[20] = std::numeric_limits<float>::infinity();
    for (float v : Bands(block))
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f);
    for (float v : Bands(std::vector<float>(10, 1.0f)))
        EXPECT_EQ(v, 0.0f) << "a block of the wrong length";
}

TEST(SampleRing, ReadsTheFramesThatPlayAtTheTimeAskedFor)
{
    SampleRing ring;
    std::vector<float> out(4);
    EXPECT_FALSE(ring.Read(0, 0, out)) << "empty";
    // Stereo F32: left counts up 0, 1, 2..., right counts down.
    const int frames = 1000;
    std::vector<float> interleaved;
    for (int i = 0; i < frames; ++i) {
        interleaved.push_back(float(i));
        interleaved.push_back(float(-i));
    }
    const std::uint64_t start = 5 * NsPerSecond;
    // Write takes the length in bytes, not in samples, together with the format, channel count,
    // rate and the time of the first frame in nanoseconds.
    ring.Write(interleaved.data(), interleaved.size() * sizeof(float), SampleFormat::F32, 2, Rate, start);
    // At frame 100's time, the four frames before it.
    ASSERT_TRUE(ring.Read(0, start + 100 * NsPerSecond / Rate, out));
    EXPECT_EQ(out, std::vector<float>({96, 97, 98, 99}));
    ASSERT_TRUE(ring.Read(1, start + 100 * NsPerSecond / Rate, out));
    EXPECT_EQ(out, std::vector<float>({-96, -97, -98, -99}));
    // Past the newest frame: the newest; before the oldest: the oldest.
    ASSERT_TRUE(ring.Read(0, start + 10 * NsPerSecond, out));
    EXPECT_EQ(out.back(), 999.0f);
    ASSERT_TRUE(ring.Read(0, 0, out));
    EXPECT_EQ(out.front(), 0.0f);
    EXPECT_FALSE(ring.Read(2, start, out)) << "no third channel";
    ring.Clear();
    EXPECT_FALSE(ring.Read(0, start, out));
}

TEST(SampleRing, KeepsOnlyTheNewestFramesAndReadsIntegerFormats)
{
    SampleRing ring;
    // Writing 500 frames more than the capacity forces the oldest 500 frames out.
    const int frames = int(SampleRing::kCapacityFrames) + 500;
    std::vector<std::int16_t> mono(frames);
    for (int i = 0; i < frames; ++i)
        mono[i] = std::int16_t(i % 2 == 0 ? 16384 : -16384);
    ring.Write(mono.data(), mono.size() * 2, SampleFormat::S16, 1, Rate, 0);
    std::vector<float> out(SampleRing::kCapacityFrames);
    ASSERT_TRUE(ring.Read(0, NsPerSecond, out));
    EXPECT_EQ(out.back(), -0.5f);
    // 500 frames are dropped, so the oldest frame kept has index 500. That index is even, so it
    // holds +16384.
    EXPECT_EQ(out.front(), 0.5f);
    std::vector<float> one(4);
    EXPECT_FALSE(ring.Read(1, 0, one)) << "a mono stream holds no right channel";
    // A format the ring does not read is skipped.
    SampleRing other;
    // A write in an unknown format stores nothing, so the read afterwards still fails as if the
    // ring were empty.
    other.Write(mono.data(), mono.size() * 2, SampleFormat::Unknown, 1, Rate, 0);
    EXPECT_FALSE(other.Read(0, 0, one));
}

}  // namespace
