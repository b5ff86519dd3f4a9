// Streams whose start or pace is shaped by a server of our own: starts that GStreamer's
// typefinding took for subtitles, text or video, the Content-Types that must keep
// playing, links slower than the stream, which must starve, and the spectrum's reads of
// one frame, which see one time.
#include "platform/sound/sound.h"
#include "platform/sound/sound_test_helpers.h"
#include "support/shaped_stream_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sound;
using soundtest::Pump;
using soundtest::Status;
using soundtest::TestSystem;

// A throttled start's first pieces come within about 5 s; the rest is the server's burst.
constexpr int kOpenLimitMs = 20000;
constexpr int kSoundLimitMs = 5000;

bool SoundHeard(ChannelHandle channel)
{
    std::array<float, kSpectrumBands> values{};
    return GetChannelSpectrum(channel, values, 0) == Ok && *std::max_element(values.begin(), values.end()) > 0.01f;
}

class ShapedStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::ShapedStreamServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_TRUE(server->Ok()) << "the stream server did not start, see " << server->Folder(); }

    // Opens every URL at once and plays each once it is ready: "played" for each whose
    // sound reached the output as 44.1 kHz stereo, else why not.
    static std::vector<std::string> PlayAll(const std::vector<std::string>& queries)
    {
        struct Attempt {
            SoundHandle sound;
            ChannelHandle channel;
            std::string outcome;
        };
        TestSystem system(kOpenLimitMs);
        std::vector<Attempt> attempts(queries.size());
        for (std::size_t i = 0; i < queries.size(); ++i)
            if (CreateStream(system.handle, server->Url(queries[i]), attempts[i].sound) != Ok)
                attempts[i].outcome = "not opened";
        const auto step = [&](Attempt& a) {
            const Status status = soundtest::StatusOf(a.sound);
            if (status.state == OpenError) {
                a.outcome = ErrorText(status.result);
            } else if (a.channel.IsEmpty() && status.state == OpenReady) {
                int channels = 0;
                GetSoundChannels(a.sound, channels);
                if (channels != 2 || PlaySound(system.handle, kAnyFreeChannel, a.sound, a.channel) != Ok)
                    a.outcome = "opened as " + std::to_string(channels) + " channels";
            } else if (!a.channel.IsEmpty() && SoundHeard(a.channel)) {
                a.outcome = "played";
            }
        };
        Pump(system.handle, kOpenLimitMs + kSoundLimitMs, [&] {
            bool done = true;
            for (Attempt& a : attempts) {
                if (a.outcome.empty())
                    step(a);
                done = done && !a.outcome.empty();
            }
            return done;
        });
        std::vector<std::string> outcomes;
        for (Attempt& a : attempts) {
            outcomes.push_back(a.outcome.empty() ? "no sound in time" : a.outcome);
            ReleaseSound(a.sound);
        }
        return outcomes;
    }

    static void ExpectAllPlay(const std::vector<std::string>& queries)
    {
        const std::vector<std::string> outcomes = PlayAll(queries);
        for (std::size_t i = 0; i < queries.size(); ++i)
            EXPECT_EQ(outcomes[i], "played") << queries[i];
    }

    static std::unique_ptr<testsupport::ShapedStreamServer> server;
};

std::unique_ptr<testsupport::ShapedStreamServer> ShapedStreams::server;

TEST_F(ShapedStreams, AStartOnABracketPlaysWithAndWithoutIcyMetadataAndPause)
{
    // "[" and 299 bytes without a line end read as LRC lyrics, whatever followed.
    ExpectAllPlay({"bracket=1", "bracket=1", "bracket=1&icy=0", "bracket=1&pause_ms=0", "bracket=1&media=aac"});
}

TEST_F(ShapedStreams, ThrottledStartsPlayThatWereTakenForVideoTextOrTrackerMusic)
{
    // Each seed's first piece alone was typed: H.263 video (623), LRC lyrics (1013),
    // plain text (1900) and, from the sound formats, a tracker module by a two-byte
    // signature (2774).
    ExpectAllPlay({"throttle=623", "throttle=1013", "throttle=1900", "throttle=2774"});
}

TEST_F(ShapedStreams, StreamsWithAWrongOrNoContentTypeKeepPlaying)
{
    ExpectAllPlay({"throttle=11&media=aac&type=audio/mpeg", "throttle=12&media=aac&type=audio/aacp",
                   "throttle=13&type=", "throttle=14&media=aac&type=", "throttle=15&icy=0", "media=ogg&type=audio/ogg",
                   "throttle=16&media=mp3&type=application/octet-stream"});
}

TEST_F(ShapedStreams, ALinkSlowerThanTheStreamStarvesOnceTheBurstHasPlayed)
{
    struct Case {
        const char* query;
        bool starves;
    };
    // Three seconds of sound at once, then: a trickle at 8 kb/s of a 128 kb/s stream,
    // nothing more on an open connection, and the stream's own pace. The burst fills
    // the decoder's queue (2 s) and the network buffer behind it, so each gets ready.
    const Case cases[] = {
        {"burst=48000&rate=1000", true},
        {"burst=48000&rate=0", true},
        {"burst=48000", false},
    };
    // The source's own time-out would end the silent connection first.
    TestSystem system(kOpenLimitMs);
    ASSERT_EQ(SetStreamBufferSize(system.handle, 8192), Ok);
    std::vector<SoundHandle> sounds(std::size(cases));
    for (std::size_t i = 0; i < sounds.size(); ++i)
        ASSERT_EQ(CreateStream(system.handle, server->Url(cases[i].query), sounds[i]), Ok);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const Status status = soundtest::WaitOpen(system.handle, sounds[i], kOpenLimitMs);
        ASSERT_EQ(status.state, OpenReady)
            << cases[i].query << ": " << status.percent << " %, " << ErrorText(status.result);
    }
    for (SoundHandle sound : sounds) {
        ChannelHandle channel;
        ASSERT_EQ(PlaySound(system.handle, kAnyFreeChannel, sound, channel), Ok);
    }
    // Starving within a few seconds of the burst, and then for good.
    std::vector<int> starving(sounds.size()), starvingLater(sounds.size());
    int polls = 0, laterPolls = 0;
    const auto poll = [&](std::vector<int>& counts) {
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const Status status = soundtest::StatusOf(sounds[i]);
            EXPECT_EQ(status.result, Ok) << cases[i].query;
            EXPECT_EQ(status.state, status.starving ? OpenBuffering : OpenStreaming) << cases[i].query;
            counts[i] += status.starving ? 1 : 0;
        }
    };
    Pump(system.handle, 6000, [&] {
        ++polls;
        poll(starving);
        return false;
    });
    Pump(system.handle, 2000, [&] {
        ++laterPolls;
        poll(starvingLater);
        return false;
    });
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (cases[i].starves) {
            EXPECT_GT(starving[i], 0) << cases[i].query;
            EXPECT_GT(starvingLater[i], laterPolls * 9 / 10) << cases[i].query << ", of " << laterPolls << " polls";
        } else {
            EXPECT_EQ(starving[i] + starvingLater[i], 0) << cases[i].query << ", of " << polls + laterPolls << " polls";
        }
        ReleaseSound(sounds[i]);
    }
}

TEST_F(ShapedStreams, TheReadsOfOneFrameSeeTheSoundOfOneTime)
{
    // A tone over noise: windows a frame apart differ in every band.
    TestSystem system;
    SoundHandle sound;
    ASSERT_EQ(CreateStream(system.handle, server->Url(""), sound), Ok);
    ASSERT_EQ(soundtest::WaitOpen(system.handle, sound, kOpenLimitMs).state, OpenReady);
    ChannelHandle channel;
    ASSERT_EQ(PlaySound(system.handle, kAnyFreeChannel, sound, channel), Ok);
    ASSERT_TRUE(Pump(system.handle, kSoundLimitMs, [&] { return SoundHeard(channel); }));
    // As frames read them, 40 ms apart: the left bands, the right bands, both meters'
    // lowest band. A frame whose reads took over 5 ms (the test descheduled) is not judged.
    using Clock = std::chrono::steady_clock;
    int pumps = 0, frames = 0, judged = 0;
    Pump(system.handle, 10000, [&] {
        if (++pumps % 4 != 0)
            return false;
        std::array<float, kSpectrumBands> left{}, right{}, leftAgain{};
        float lowestLeft = -1, lowestRight = -1;
        const auto start = Clock::now();
        const bool read = GetChannelSpectrum(channel, left, 0) == Ok && GetChannelSpectrum(channel, right, 1) == Ok
            && GetChannelLowestBand(channel, 0, lowestLeft) == Ok && GetChannelLowestBand(channel, 1, lowestRight) == Ok
            && GetChannelSpectrum(channel, leftAgain, 0) == Ok;
        EXPECT_TRUE(read) << "frame " << frames;
        if (Clock::now() - start < std::chrono::milliseconds(5)) {
            ++judged;
            EXPECT_EQ(lowestLeft, left[0]) << "frame " << frames;
            EXPECT_EQ(lowestRight, right[0]) << "frame " << frames;
            EXPECT_EQ(leftAgain, left) << "frame " << frames;
        }
        return ++frames == 20;
    });
    EXPECT_GE(judged, 10) << "of " << frames << " frames";
    ReleaseSound(sound);
}

}  // namespace
