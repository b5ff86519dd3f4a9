// Streams against real local servers: icecast2 (MP3 with ICY titles, chained Ogg),
// tinyproxy with BasicAuth, a refused port, a listener that never answers and servers
// that answer with something other than a stream.
#include "platform/sound/sound.h"
#include "platform/sound/sound_test_helpers.h"
#include "support/icecast_server.h"
#include "support/log_capture.h"
#include "support/probe_server.h"
#include "support/proxy_server.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <regex>

namespace {

using namespace sound;
using soundtest::Pump;
using soundtest::Status;
using soundtest::TagOf;
using soundtest::TestSystem;
using Clock = std::chrono::steady_clock;

// The bound, in milliseconds, on waiting for a local stream to leave its opening states.
constexpr int kOpenLimitMs = 5000;

// Whole milliseconds since start on the steady clock; duration_cast truncates, so 1999 µs reads as
// 1.
long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The loudest band in one spectrum read; the tests take a value above 0.01 as audible sound.
float Peak(const std::array<float, kSpectrumBands>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// One icecast server is shared by every test in the suite. It starts once in SetUpTestSuite and
// stops in TearDownTestSuite, and SetUp fails each test early if the server did not come up.
class IcecastStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::IcecastServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_TRUE(server->Ok()) << "icecast did not start, see " << server->Folder(); }

    // Opens url on system and plays it once ready.
    static ChannelHandle OpenAndPlay(SystemHandle system, const std::string& url, SoundHandle& sound)
    {
        ChannelHandle channel;
        EXPECT_EQ(CreateStream(system, url, sound), Ok);
        // Waits up to kOpenLimitMs for the open to settle; a failed open is reported with its
        // error text, but the play is still attempted.
        const Status status = soundtest::WaitOpen(system, sound, kOpenLimitMs);
        EXPECT_EQ(status.state, OpenReady) << ErrorText(status.result);
        EXPECT_EQ(PlaySound(system, kAnyFreeChannel, sound, channel), Ok);
        return channel;
    }

    // The pointer is static so the server outlives each test, and it is defined out of class below
    // because a non-inline static member needs one definition.
    static std::unique_ptr<testsupport::IcecastServer> server;
};

std::unique_ptr<testsupport::IcecastServer> IcecastStreams::server;

TEST_F(IcecastStreams, Mp3PlaysWithBitrateChangingIcyTitlesAndSpectrum)
{
    TestSystem system;
    SoundHandle sound;
    ASSERT_EQ(CreateStream(system.handle, server->Mp3Url(), sound), Ok);
    // The clock starts after CreateStream has returned, so ms_to_ready measures only the wait for
    // readiness.
    const auto start = Clock::now();
    const Status opened = soundtest::WaitOpen(system.handle, sound, kOpenLimitMs);
    ASSERT_EQ(opened.state, OpenReady) << ErrorText(opened.result);
    // The time is written to the test's report as a property and is not checked.
    RecordProperty("ms_to_ready", static_cast<int>(MsSince(start)));
    // A stream can preroll before the source reports any buffering; the buffer then fills
    // from icecast's burst.
    EXPECT_TRUE(Pump(system.handle, 30000, [&] { return soundtest::StatusOf(sound).percent == 100u; }))
        << "buffered " << soundtest::StatusOf(sound).percent << " %";

    ChannelHandle channel;
    ASSERT_EQ(PlaySound(system.handle, kAnyFreeChannel, sound, channel), Ok);
    bool playing = false;
    EXPECT_EQ(IsChannelPlaying(channel, playing), Ok);
    EXPECT_TRUE(playing) << "playing at once after a start";
    // Muting and then unmuting must both be accepted on a live channel.
    EXPECT_EQ(SetChannelVolume(channel, 0.0f), Ok);
    EXPECT_EQ(SetChannelVolume(channel, 0.8f), Ok);

    // icy-br is the ICY bitrate header; the test stream is sent at 128 kb/s.
    EXPECT_EQ(TagOf(sound, "icy-br"), "128");
    int channels = 0;
    float frequency = 0;
    EXPECT_EQ(GetSoundChannels(sound, channels), Ok);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(GetChannelFrequency(channel, frequency), Ok);
    EXPECT_EQ(frequency, 44100.0f);

    // ICY StreamTitle arrives as TITLE "Artist - Title", without ARTIST.
    const std::regex icyTitle("Artist [1-4] - Tone [1-4]");
    std::string first;
    ASSERT_TRUE(Pump(system.handle, 30000, [&] { return (first = TagOf(sound, "TITLE")) != "<none>"; }));
    EXPECT_TRUE(std::regex_match(first, icyTitle)) << first;
    EXPECT_EQ(TagOf(sound, "ARTIST"), "<none>");
    std::string next;
    EXPECT_TRUE(Pump(system.handle, 30000,
                     [&] {
                         // The tag is asked for in lower case on purpose: the regex check below
                         // passes only if the lookup ignores case.
                         next = TagOf(sound, "title");
                         return next != first;
                     }))
        << "title stayed " << first;
    EXPECT_TRUE(std::regex_match(next, icyTitle)) << next;

    std::array<float, kSpectrumBands> left{}, right{};
    EXPECT_TRUE(Pump(system.handle, 30000,
                     [&] {
                         // Both meters must read successfully and each must show a band above 0.01
                         // before the spectrum counts as live.
                         return GetChannelSpectrum(channel, left, 0) == Ok
                             && GetChannelSpectrum(channel, right, 1) == Ok && Peak(left) > 0.01f
                             && Peak(right) > 0.01f;
                     }))
        << "left peak " << Peak(left) << ", right peak " << Peak(right);
    // Together with the check below, this keeps every band within 0 to 1.
    EXPECT_LE(Peak(left), 1.0f);
    EXPECT_GE(*std::min_element(left.begin(), left.end()), 0.0f);
    std::array<float, 32> tooFew{};
    // An array sized 32 instead of kSpectrumBands is refused as a parameter error.
    EXPECT_EQ(GetChannelSpectrum(channel, tooFew, 0), ErrInvalidParam);
    // The tones are sines of amplitude 0.25 (mixed 1:1 with quiet noise): on a scale where
    // a full-scale sine reads 1, the loudest band of a few seconds comes near 0.25.
    float loudest = 0, lowest = 0;
    EXPECT_TRUE(Pump(system.handle, 30000,
                     [&] {
                         if (GetChannelSpectrum(channel, left, 0) == Ok)
                             loudest = std::max(loudest, Peak(left));
                         // Each poll also checks that the left meter's lowest band stays within 0
                         // to 1.
                         EXPECT_EQ(GetChannelLowestBand(channel, 0, lowest), Ok);
                         EXPECT_TRUE(lowest >= 0.0f && lowest <= 1.0f) << lowest;
                         return loudest > 0.15f;
                     }))
        << "loudest band " << loudest;
    // The bounds of 0.15 and 0.5 bracket the expected 0.25 loosely enough to allow for the noise
    // that is mixed in.
    EXPECT_LE(loudest, 0.5f);

    // After this much playing the stream must be in the streaming state, with no error and no
    // starving.
    const Status live = soundtest::StatusOf(sound);
    EXPECT_EQ(live.result, Ok);
    EXPECT_EQ(live.state, OpenStreaming);
    EXPECT_FALSE(live.starving);
}

TEST_F(IcecastStreams, ChainedMonoOggGivesArtistAndTitleOfEachTrackAndNoRightChannel)
{
    TestSystem system;
    SoundHandle sound;
    const ChannelHandle channel = OpenAndPlay(system.handle, server->OggUrl(), sound);
    int channels = 0;
    EXPECT_EQ(GetSoundChannels(sound, channels), Ok);
    // The Ogg stream is mono, so only meter 0 exists for its channel.
    EXPECT_EQ(channels, 1);
    std::array<float, kSpectrumBands> values{};
    EXPECT_TRUE(Pump(system.handle, 30000,
                     [&] { return GetChannelSpectrum(channel, values, 0) == Ok && Peak(values) > 0.01f; }));
    // Reading the right meter of a mono channel fails with ErrNoSuchChannel and zeroes the array,
    // even though the read just before had filled it.
    EXPECT_EQ(GetChannelSpectrum(channel, values, 1), ErrNoSuchChannel);
    EXPECT_EQ(Peak(values), 0.0f);

    std::string title, artist;
    // Both tags are awaited together because Vorbis comments carry artist and title for each
    // track, unlike ICY, which gives only a title.
    ASSERT_TRUE(Pump(system.handle, 30000, [&] {
        title = TagOf(sound, "TITLE");
        artist = TagOf(sound, "ARTIST");
        return title != "<none>" && artist != "<none>";
    }));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(title, match, std::regex("Tone ([1-4])"))) << title;
    // The artist's digit must match the title's, so both tags come from the same track.
    EXPECT_EQ(artist, "Artist " + match[1].str());

    std::string nextTitle;
    ASSERT_TRUE(Pump(system.handle, 30000,
                     [&] {
                         nextTitle = TagOf(sound, "TITLE");
                         return nextTitle != title && nextTitle != "<none>" && TagOf(sound, "ARTIST") != "<none>";
                     }))
        << "no track change after " << title;
    ASSERT_TRUE(std::regex_match(nextTitle, match, std::regex("Tone ([1-4])"))) << nextTitle;
    EXPECT_EQ(TagOf(sound, "ARTIST"), "Artist " + match[1].str());
}

TEST_F(IcecastStreams, FailedOpensReportTheErrorStateWithTheirCause)
{
    struct Case {
        std::string url;
        Result expected;
        const char* text;
    };
    testsupport::RefusingPort refusing;
    // Each open is accepted at once and fails later inside WaitOpen: a refused port, a path
    // icecast does not serve, and a name in the reserved .invalid domain, which never resolves.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/live", ErrConnect,
         "Could not connect to the server."},
        {server->Url("/nothere.mp3"), ErrHttpNotFound, "The server could not find the stream (HTTP 404)."},
        {"http://nonexistent.invalid/live", ErrHostNotFound, "The server name could not be resolved."},
    };
    TestSystem system;
    for (const Case& c : cases) {
        SoundHandle sound;
        ASSERT_EQ(CreateStream(system.handle, c.url, sound), Ok) << c.url;
        const Status status = soundtest::WaitOpen(system.handle, sound, kOpenLimitMs);
        EXPECT_EQ(status.state, OpenError) << c.url;
        EXPECT_EQ(status.result, c.expected) << c.url << ": " << ErrorText(status.result);
        EXPECT_STREQ(ErrorText(status.result), c.text);
        ChannelHandle channel;
        // A sound in the error state still gives no channel.
        EXPECT_EQ(PlaySound(system.handle, kAnyFreeChannel, sound, channel), ErrNotReady);
        // The sound is released inside the loop so each case leaves no sound behind on the shared
        // system.
        ReleaseSound(sound);
    }
}

TEST(NoStreamAnswers, EachFailsWithWhatTheServerSentInOneLine)
{
    const std::string html = "<!DOCTYPE html><html><head><title>Radio</title></head><body>Listen</body></html>\n";
    const std::string m3u = "#EXTM3U\r\nhttp://127.0.0.1:8000/live\r\n";
    const std::string pls = "[playlist]\nNumberOfEntries=1\nFile1=http://127.0.0.1:8000/live\n";
    // Builds a 200 response from the given header lines plus a Content-Length that matches the
    // body.
    const auto answer = [](const std::string& head, const std::string& body) {
        return "HTTP/1.1 200 OK\r\n" + head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    struct Case {
        const char* name;
        std::string answer;
        Result expected;
    };
    // In the "empty body, closed" case, HTTP/1.0 with no length ends the body by closing the
    // connection. In the redirect case, the 302 points back to /loop, the same path that is
    // requested.
    const Case cases[] = {
        {"web page", answer("Content-Type: text/html; charset=utf-8\r\n", html), ErrWebPage},
        // GStreamer's verdict on the data beats the type the server names.
        {"web page called audio", answer("Content-Type: audio/mpeg\r\n", html), ErrWebPage},
        {"M3U list", answer("Content-Type: audio/x-mpegurl\r\n", m3u), ErrPlaylist},
        {"PLS list", answer("Content-Type: audio/x-scpls\r\n", pls), ErrPlaylist},
        {"empty body", answer("Content-Type: audio/mpeg\r\n", ""), ErrNoData},
        {"empty body, closed", "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n", ErrNoData},
        {"redirect loop", "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n", ErrRedirectLoop},
        {"unknown data", answer("Content-Type: audio/mpeg\r\n", std::string(8000, '\x01')), ErrFormat},
    };
    TestSystem system;
    for (const Case& c : cases) {
        probetest::ProbeServer server(c.answer);
        // Every URL ends in /loop so that the redirect case's Location points back at the same
        // path.
        const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/loop";
        // The capture holds only the lines logged during this case, and each failure must log
        // exactly one line.
        testsupport::LogCapture log;
        SoundHandle sound;
        ASSERT_EQ(CreateStream(system.handle, url, sound), Ok) << c.name;
        const auto start = Clock::now();
        const Status status = soundtest::WaitOpen(system.handle, sound, kOpenLimitMs);
        EXPECT_EQ(status.state, OpenError) << c.name;
        EXPECT_EQ(status.result, c.expected) << c.name << ": " << ErrorText(status.result);
        // A case that failed only by a time-out would take at least kDefaultNetworkTimeoutMs, so
        // this bound tells it apart from one that failed at once.
        EXPECT_LT(MsSince(start), kDefaultNetworkTimeoutMs) << c.name << ": failed at once, not by a time-out";
        const QStringList lines = log.Lines();
        ASSERT_EQ(lines.size(), 1) << c.name << ":\n" << lines.join('\n').toStdString();
        // The line must begin with the stream URL followed by the error text of the expected
        // result.
        EXPECT_TRUE(lines[0].startsWith(QString::fromStdString("velmora.sound: stream " + url + " failed: ")
                                        + ErrorText(c.expected)))
            << lines[0].toStdString();
        ReleaseSound(sound);
    }
}

TEST(SilentServer, ServerThatNeverAnswersFailsInBoundedTime)
{
    constexpr int kTimeoutMs = 1500;
    testsupport::SilentListener listener;
    TestSystem system(kTimeoutMs);
    SoundHandle sound;
    ASSERT_EQ(CreateStream(system.handle, "http://127.0.0.1:" + std::to_string(listener.Port()) + "/", sound), Ok);
    const auto start = Clock::now();
    // WaitOpen may wait three times the time-out, but the check below allows only 1.5 s beyond it,
    // so the configured time-out itself must end the open.
    const Status status = soundtest::WaitOpen(system.handle, sound, 3 * kTimeoutMs);
    EXPECT_EQ(status.state, OpenError);
    EXPECT_EQ(status.result, ErrTimeout) << ErrorText(status.result);
    EXPECT_LT(MsSince(start), kTimeoutMs + 1500);
}

TEST_F(IcecastStreams, ProxyNeedsTheRightPassword)
{
    // A proxy that demands BasicAuth with this user and password in front of the shared icecast
    // server.
    testsupport::ProxyServer proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.Ok());
    struct Case {
        std::string proxyText;
        OpenState state;
        Result result;
    };
    testsupport::RefusingPort refusing;
    // The right credentials open through the proxy, and a wrong password ends in
    // ErrHttpUnauthorized. A refused proxy port gives ErrProxyConnect rather than ErrConnect.
    const Case cases[] = {
        {"alice:s3cret@" + proxy.HostPort(), OpenReady, Ok},
        {"alice:wrong@" + proxy.HostPort(), OpenError, ErrHttpUnauthorized},
        {"alice:s3cret@127.0.0.1:" + std::to_string(refusing.Port()), OpenError, ErrProxyConnect},
    };
    for (const Case& c : cases) {
        // A fresh system for each case, so one case's proxy setting cannot carry into the next.
        TestSystem system;
        ASSERT_EQ(SetNetworkProxy(system.handle, c.proxyText), Ok);
        SoundHandle sound;
        ASSERT_EQ(CreateStream(system.handle, server->Mp3Url(), sound), Ok);
        const Status status = soundtest::WaitOpen(system.handle, sound, kOpenLimitMs);
        EXPECT_EQ(status.state, c.state) << c.proxyText;
        EXPECT_EQ(status.result, c.result) << c.proxyText << ": " << ErrorText(status.result);
    }
}

TEST(UnusableProxy, OpensNothingUntilAUsableProxyIsSet)
{
    // The stream's server and a stand-in for the proxy, each counting who connects.
    testsupport::CountingListener server;
    testsupport::CountingListener proxy;
    ASSERT_NE(server.Port(), 0);
    ASSERT_NE(proxy.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/live";
    // A PCM callback that drops every block; only the result of the open matters here.
    const PcmReadCallback ignore = [](SoundHandle, const void*, unsigned int) { return 0; };
    TestSystem system;
    for (const char* text :
         {"alice:s3cret@corp_proxy:3128", "alice:s3cret@127.0.0.1", "alice:s3cret@http://127.0.0.1:9"}) {
        EXPECT_EQ(SetNetworkProxy(system.handle, text), ErrProxyUnusable) << text;
        SoundHandle sound;
        // While the proxy setting is unusable, both kinds of open refuse with the same error
        // instead of connecting directly.
        EXPECT_EQ(CreateStream(system.handle, url, sound), ErrProxyUnusable) << text;
        EXPECT_TRUE(sound.IsEmpty());
        EXPECT_EQ(CreateDecodingStream(system.handle, url, ignore, sound), ErrProxyUnusable) << text;
        EXPECT_TRUE(sound.IsEmpty());
    }
    EXPECT_NE(std::string(ErrorText(ErrProxyUnusable)).find("proxy"), std::string::npos);

    ASSERT_EQ(SetNetworkProxy(system.handle, "alice:s3cret@127.0.0.1:" + std::to_string(proxy.Port())), Ok);
    SoundHandle sound;
    ASSERT_EQ(CreateStream(system.handle, url, sound), Ok);
    EXPECT_TRUE(Pump(system.handle, 10000, [&] { return proxy.Accepted() > 0; })) << "the usable proxy is used";
    ReleaseSound(sound);
    // The stream's own server must have seen no connection, because the request went only to the
    // proxy.
    EXPECT_EQ(server.Accepted(), 0) << "no stream went out directly";
}

TEST_F(IcecastStreams, StoppedChannelEndsAndAGivenIndexReplacesWhatPlaysThere)
{
    TestSystem system;
    SoundHandle first, second;
    ChannelHandle channel = OpenAndPlay(system.handle, server->Mp3Url(), first);
    const ChannelHandle copy = channel;
    // StopChannel empties the handle and makes every copy of it stale.
    EXPECT_EQ(StopChannel(channel), Ok);
    EXPECT_TRUE(channel.IsEmpty());
    bool playing = true;
    EXPECT_EQ(IsChannelPlaying(copy, playing), ErrBadHandle);
    EXPECT_FALSE(playing);
    ChannelHandle again;
    // The test expects a stopped sound to be unplayable afterwards, with ErrNotReady.
    EXPECT_EQ(PlaySound(system.handle, kAnyFreeChannel, first, again), ErrNotReady);

    SoundHandle third;
    ASSERT_EQ(CreateStream(system.handle, server->OggUrl(), second), Ok);
    ASSERT_EQ(CreateStream(system.handle, server->Mp3Url(), third), Ok);
    ASSERT_TRUE(Pump(system.handle, kOpenLimitMs, [&] {
        return soundtest::StatusOf(second).state == OpenReady && soundtest::StatusOf(third).state == OpenReady;
    }));
    ChannelHandle onThree, replacing;
    ASSERT_EQ(PlaySound(system.handle, 3, second, onThree), Ok);
    // Playing on index 3 while it is taken replaces the sound there, and the first channel's
    // handle becomes stale.
    ASSERT_EQ(PlaySound(system.handle, 3, third, replacing), Ok);
    EXPECT_EQ(IsChannelPlaying(onThree, playing), ErrBadHandle);
    EXPECT_EQ(IsChannelPlaying(replacing, playing), Ok);
    EXPECT_TRUE(playing);
    EXPECT_EQ(ReleaseSound(first), Ok);
    // Releasing the first sound still succeeds once after its channel was stopped, and a second
    // release finds nothing.
    EXPECT_EQ(ReleaseSound(first), ErrBadHandle);
}

TEST(IcecastSourceLoss, KillingTheSourceMakesThePlayingStreamStarve)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << server.Folder();
    TestSystem system;
    SoundHandle sound;
    ASSERT_EQ(CreateStream(system.handle, server.Mp3Url(), sound), Ok);
    ASSERT_EQ(soundtest::WaitOpen(system.handle, sound, kOpenLimitMs).state, OpenReady);
    ChannelHandle channel;
    ASSERT_EQ(PlaySound(system.handle, kAnyFreeChannel, sound, channel), Ok);
    // Plays for half a second with a predicate that never ends the pump early, so playback settles
    // before the check.
    Pump(system.handle, 500, [] { return false; });
    EXPECT_FALSE(soundtest::StatusOf(sound).starving);

    // Only icecast's mp3 source is stopped while the server itself keeps running, so the stream's
    // data stops.
    ASSERT_TRUE(server.KillSource("mp3"));
    Status status;
    // Polls until the stream starves, keeping the status that showed it.
    EXPECT_TRUE(Pump(system.handle, 8000, [&] { return (status = soundtest::StatusOf(sound)).starving; }));
    EXPECT_EQ(status.result, Ok);
    // Starving moves the state back to OpenBuffering while the result stays Ok.
    EXPECT_EQ(status.state, OpenBuffering);
    bool playing = false;
    EXPECT_EQ(IsChannelPlaying(channel, playing), Ok);
    EXPECT_TRUE(playing) << "a lost stream starves; it does not stop quietly";
}

}  // namespace
