// The recording side: a blocking open whose decoded PCM reaches a callback.
#include "platform/sound/sound.h"
#include "platform/sound/sound_test_helpers.h"
#include "support/icecast_server.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace sound;
using soundtest::TestSystem;
using Clock = std::chrono::steady_clock;

// What the callback saw; written on the streaming thread.
struct PcmSeen {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<int> blocks{0};
    std::atomic<int> badBlocks{0};  // not whole stereo frames, or too large
    std::atomic<int> peak{0};
    std::atomic<std::uint64_t> sound{0};
} seen;

int OnPcm(SoundHandle sound, const void* data, unsigned int length)
{
    seen.sound = sound.id;
    seen.blocks++;
    seen.bytes += length;
    if (length % 4 != 0 || length > kMaxPcmBlockBytes)
        seen.badBlocks++;
    int peak = seen.peak;
    for (unsigned int i = 0; i + 1 < length; i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, static_cast<const char*>(data) + i, 2);
        peak = std::max(peak, std::abs(int(sample)));
    }
    seen.peak = peak;
    return 0;
}

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(DecodingStream, DeliversStereoPcmOfTheStreamToTheCallback)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << server.Folder();
    TestSystem system;
    SoundHandle sound;
    const auto start = Clock::now();
    ASSERT_EQ(CreateDecodingStream(system.handle, server.Mp3Url(), OnPcm, sound), Ok);
    RecordProperty("ms_to_open", static_cast<int>(MsSince(start)));
    EXPECT_EQ(soundtest::StatusOf(sound).state, OpenReady) << "open returns only once open";

    int channels = 0;
    EXPECT_EQ(GetSoundChannels(sound, channels), Ok);
    EXPECT_EQ(channels, 2);
    ChannelHandle channel;
    ASSERT_EQ(PlaySound(system.handle, 0, sound, channel), Ok);
    EXPECT_EQ(SetChannelVolume(channel, 0.0f), Ok);  // muted: the PCM is taken before any volume
    float frequency = 0;
    EXPECT_EQ(GetChannelFrequency(channel, frequency), Ok);
    EXPECT_EQ(frequency, 44100.0f);

    // The server's burst alone holds seconds of sound; no output paces the decoding.
    constexpr std::uint64_t kOneSecond = 44100 * 4;
    EXPECT_TRUE(soundtest::Pump(system.handle, 30000, [] { return seen.bytes >= kOneSecond; }))
        << seen.bytes << " bytes";
    EXPECT_EQ(seen.badBlocks, 0);
    EXPECT_GT(seen.peak, 8000) << "a half-scale tone";
    EXPECT_EQ(seen.sound, sound.id);
    EXPECT_FALSE(soundtest::StatusOf(sound).starving);

    // The release stops the pipeline with its streaming threads before it returns; a
    // short pause then only gives a late callback the chance to show itself.
    ASSERT_EQ(ReleaseSound(sound), Ok);
    const std::uint64_t afterRelease = seen.bytes;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(seen.bytes, afterRelease) << "no callback after the release";
}

TEST(DecodingStream, UnreachableServersFailTheOpenWithinItsLimit)
{
    testsupport::SilentListener listener;
    testsupport::RefusingPort refusing;
    struct Case {
        std::string url;
        int timeoutMs;
        Result expected;
    };
    // A refused connection must fail as refused, not wait for the limit: its limit is long
    // enough that a loaded machine still sees the refusal first. The silent server fails
    // by the limit. The bound on each open only catches a hang: its result says which way
    // it failed.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", 30000, ErrConnect},
        {"http://127.0.0.1:" + std::to_string(listener.Port()) + "/", 1000, ErrTimeout},
    };
    constexpr long long HangBoundMs = 60000;
    for (const Case& c : cases) {
        TestSystem system(c.timeoutMs);
        SoundHandle sound{42};
        const auto start = Clock::now();
        EXPECT_EQ(CreateDecodingStream(system.handle, c.url, OnPcm, sound), c.expected) << c.url;
        EXPECT_LT(MsSince(start), c.timeoutMs + HangBoundMs) << c.url;
        EXPECT_TRUE(sound.IsEmpty());
    }
    SoundHandle sound;
    TestSystem system;
    EXPECT_EQ(CreateDecodingStream(system.handle, "file:///dev/zero", OnPcm, sound), ErrUnsupportedUrl);
    EXPECT_EQ(CreateDecodingStream(system.handle, "http://127.0.0.1/", nullptr, sound), ErrInvalidParam);
}

}  // namespace
