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

constexpr int Rate = 44100;
constexpr std::uint64_t NsPerSecond = 1000000000ull;

std::vector<float> Sine(double hz, double amplitude, int frames, int startFrame = 0)
{
    std::vector<float> v(frames);
    for (int i = 0; i < frames; ++i)
        v[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * (startFrame + i) / Rate));
    return v;
}

std::vector<float> Bands(const std::vector<float>& block)
{
    BandAnalyser analyser;
    std::vector<float> bands(sound::kSpectrumBands);
    analyser.Analyse(block, bands);
    return bands;
}

TEST(SpectrumBands, ASineLightsItsOwnBandAndSilenceGivesZeros)
{
    // Band k covers k x rate / 128 up to (k + 1) x rate / 128: 3000 Hz lies in band 8.
    const std::vector<float> bands = Bands(Sine(3000, 1.0, BandAnalyser::kBlockFrames));
    const auto loudest = std::max_element(bands.begin(), bands.end()) - bands.begin();
    EXPECT_EQ(loudest, 8);
    EXPECT_GT(bands[8], 0.2f);
    EXPECT_LT(bands[8], 0.5f);
    EXPECT_EQ(bands[30], 0.0f) << "far bands stay below -80 dB";
    const std::vector<float> half = Bands(Sine(3000, 0.5, BandAnalyser::kBlockFrames));
    EXPECT_NEAR(half[8], bands[8] / 2, 1e-3) << "linear in the amplitude";
    for (float v : Bands(std::vector<float>(BandAnalyser::kBlockFrames, 0.0f)))
        EXPECT_EQ(v, 0.0f);
}

TEST(SpectrumBands, BadSamplesAndBadBlocksGiveFiniteValuesAtLeastZero)
{
    std::vector<float> block = Sine(440, 1.0, BandAnalyser::kBlockFrames);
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
    const int frames = int(SampleRing::kCapacityFrames) + 500;
    std::vector<std::int16_t> mono(frames);
    for (int i = 0; i < frames; ++i)
        mono[i] = std::int16_t(i % 2 == 0 ? 16384 : -16384);
    ring.Write(mono.data(), mono.size() * 2, SampleFormat::S16, 1, Rate, 0);
    std::vector<float> out(SampleRing::kCapacityFrames);
    ASSERT_TRUE(ring.Read(0, NsPerSecond, out));
    EXPECT_EQ(out.back(), -0.5f);
    EXPECT_EQ(out.front(), 0.5f);
    std::vector<float> one(4);
    EXPECT_FALSE(ring.Read(1, 0, one)) << "a mono stream holds no right channel";
    // A format the ring does not read is skipped.
    SampleRing other;
    other.Write(mono.data(), mono.size() * 2, SampleFormat::Unknown, 1, Rate, 0);
    EXPECT_FALSE(other.Read(0, 0, one));
}

}  // namespace
