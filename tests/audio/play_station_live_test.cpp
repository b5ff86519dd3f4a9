// PlayStation against a real icecast2 (and tinyproxy): failover to the live mount with
// the status texts and the bit rate, mute and next, the volume and mute in the audio
// actually played, and the proxy with the right and a wrong password.
#include "audio/audio_system.h"
#include "audio/playback.h"
#include "audio/proxy_login.h"
#include "audio/redirect_probe.h"
#include "platform/gui/event_queue.h"
#include "player_fixture.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "stream_warm_up.h"
#include "support/icecast_server.h"
#include "support/log_capture.h"
#include "support/probe_server.h"
#include "support/proxy_server.h"
#include "ui/menus.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using namespace playertest;

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Lets the streams run as the program's loop would, without its handlers, until the
// condition holds or the limit passed.
template <typename Condition> bool RunUntil(Condition condition, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition() && std::chrono::steady_clock::now() < end) {
        UpdateAudioSystem();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    DrainEvents();
    return condition();
}

class LivePlayerTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::IcecastServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(server->Ok()) << "icecast did not start, see " << server->Folder();
        ASSERT_TRUE(audiotest::WarmUpStreams(server->Mp3Url())) << "no stream of the server became ready";
    }
    void TearDown() override
    {
        unsetenv("VELMORA_AUDIO_SINK");
        setenv("VELMORA_AUDIO_SINK", "fakesink sync=true", 1);
        PlayerTest::TearDown();
    }

    static std::unique_ptr<testsupport::IcecastServer> server;
};

std::unique_ptr<testsupport::IcecastServer> LivePlayerTest::server;

TEST_F(LivePlayerTest, FailsOverToTheLiveMountWithTheStatusTextsAndBitRate)
{
    const QString refused = "http://127.0.0.1:" + QString::number(RefusedPort()) + "/tone.mp3";
    AddStation({"live.vlm",
                "Live One",
                1,
                "http://live.example/",
                {refused, Q(server->Url("/missing.mp3")), Q(server->Mp3Url())}});
    PlayStation("live.vlm", 0);

    EXPECT_TRUE(InOrder(StatusWrites(), {"1|3", "1|3 - Error!", "2|3", "2|3 - Error!", "3|3", CurrentGenreText}))
        << StatusWrites().join(" / ").toStdString();
    for (const QString& w : StatusWrites())
        EXPECT_NE(w, "3|3 - Error!");
    ASSERT_EQ(StreamPlaying, 1);
    EXPECT_EQ(CurrentBitrateText, " - 128 kb/s");
    EXPECT_EQ(LastStreamTag, "128");
    EXPECT_EQ(TitleLabel->Text(), "Live One");
    EXPECT_EQ(StatusLabel->Text(), CurrentGenreText);
    EXPECT_EQ(PlaybackMuted, 0);
    EXPECT_TRUE(MuteMenuItem->IsEnabled());
    EXPECT_FALSE(MuteMenuItem->IsChecked());
    EXPECT_EQ(MuteButton->Tooltip(), "Mute");
    EXPECT_EQ(ServerListBox->SelectedRow(), 2);
    EXPECT_EQ(CurrentStreamUrl, Q(server->Mp3Url()));
    EXPECT_FALSE(PlayerPage->IsHidden());
    EXPECT_TRUE(ConnectCancelButton->IsHidden());
    bool playing = false;
    EXPECT_EQ(sound::IsChannelPlaying(StreamChannel, playing), sound::Ok);
    EXPECT_TRUE(playing);
}

TEST_F(LivePlayerTest, RelativeRedirectPlaysTheStreamItNames)
{
    // The probe asks port 80 of the station's host: here an answerer on a port of its own,
    // naming the mount by a reference relative to the station's URL.
    const std::string mount = "//127.0.0.1:" + std::to_string(server->Port()) + "/tone.mp3";
    probetest::ProbeServer probe("HTTP/1.1 302 Found\r\nLocation: " + mount + "\r\n\r\n");
    RedirectProbePortInUse = probe.Port();
    AddStation({"moved.vlm", "Moved", 1, "", {"http://127.0.0.1/listen"}});
    PlayStation("moved.vlm", 0);
    EXPECT_EQ(probe.Requests().size(), 1u);
    ASSERT_EQ(StreamPlaying, 1) << StatusWrites().join(" / ").toStdString();
    EXPECT_EQ(CurrentStreamUrl, Q(server->Mp3Url()));
    EXPECT_EQ(ServerListBox->RowText(0), "http://127.0.0.1/listen");
}

TEST_F(LivePlayerTest, MutedStationThenNextPlaysAudibleAndStopThenUnmutePlaysAgain)
{
    AddStation({"a.vlm", "Alpha", 5, "", {Q(server->Mp3Url())}});
    AddStation({"b.vlm", "Beta", 0, "", {Q(server->Mp3Url())}});
    StationListBox->AddRows({{"Alpha", 0, -1, "", "a.vlm"}, {"Beta", 0, -1, "", "b.vlm"}});
    StationListBox->Select(0);
    PlayStation(PickStationFile(""), 0);
    ASSERT_EQ(StreamPlaying, 1);
    ToggleMute();
    EXPECT_EQ(PlaybackMuted, 1);
    EXPECT_TRUE(MuteMenuItem->IsChecked());
    EXPECT_EQ(MuteButton->Tooltip(), "Unmute");

    PlayNextStation();
    ASSERT_EQ(StreamPlaying, 1);
    EXPECT_EQ(CurrentStationName, "Beta");
    EXPECT_EQ(PlaybackMuted, 0) << "a station that connects always ends audible";
    EXPECT_FALSE(MuteMenuItem->IsChecked());
    EXPECT_EQ(CurrentGenreText, "(No Genre)");
    EXPECT_EQ(CurrentBitrateText, " - 128 kb/s") << "genre 0 still gets its bit rate";

    StopPlayback();
    EXPECT_FALSE(HaveStreamChannel());
    EXPECT_TRUE(StreamSound.IsEmpty());
    EXPECT_EQ(TitleLabel->Text(), "Beta");
    ToggleMute();
    EXPECT_EQ(StreamPlaying, 1) << "unmute after a stop plays the selected station again";
    EXPECT_EQ(CurrentStationName, "Beta");
    EXPECT_EQ(PlaybackMuted, 0);
}

// The audio as the sink received it: 16-bit samples after the WAV header's "data" mark
// (the header's sizes are not final when the stream is released without an end).
std::vector<int16_t> Samples(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const qsizetype data = bytes.indexOf("data");
    if (data < 0)
        return {};
    std::vector<int16_t> samples(size_t(bytes.size() - data - 8) / 2);
    memcpy(samples.data(), bytes.constData() + data + 8, samples.size() * 2);
    return samples;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

constexpr size_t SamplesPerSecond = 44100 * 2;

class CapturedPlayTest : public LivePlayerTest {
protected:
    // Plays the station into a WAV file at the volume until the file holds that many
    // seconds of sound, optionally muting once it holds half of them.
    std::vector<int16_t> Capture(const QString& path, int volume, bool muteHalfway, int seconds);
};

std::vector<int16_t> CapturedPlayTest::Capture(const QString& path, int volume, bool muteHalfway, int seconds)
{
    ClearWrites();
    const QString sink = "audioconvert ! audio/x-raw,format=S16LE,channels=2 ! wavenc ! "
                         "filesink sync=true location="
        + path;
    setenv("VELMORA_AUDIO_SINK", sink.toUtf8().constData(), 1);
    SettingsVolume = volume;
    PlayStation("tone.vlm", 0);
    EXPECT_EQ(StreamPlaying, 1) << path.toStdString() << ": " << StatusWrites().join(" / ").toStdString();
    if (StreamPlaying != 1)
        return {};
    const auto holds = [&path](double part) {
        return RunUntil([&] { return QFile(path).size() >= 44 + qint64(part * SamplesPerSecond * 2); }, 60000);
    };
    EXPECT_TRUE(holds(muteHalfway ? seconds / 2.0 : seconds)) << path.toStdString();
    if (muteHalfway) {
        ToggleMute();
        EXPECT_TRUE(holds(seconds)) << path.toStdString();
    }
    StopPlayback();
    return Samples(path);
}

TEST_F(CapturedPlayTest, VolumeHalvesTheAmplitudePlayedAndMuteSilencesIt)
{
    AddStation({"tone.vlm", "Tone", 1, "", {Q(server->Mp3Url())}});
    const std::vector<int16_t> full = Capture(folder->Path("full.wav"), 100, false, 3);
    const std::vector<int16_t> half = Capture(folder->Path("half.wav"), 50, false, 3);
    const std::vector<int16_t> muted = Capture(folder->Path("muted.wav"), 100, true, 4);
    ASSERT_GT(full.size(), 2 * SamplesPerSecond);
    ASSERT_GT(half.size(), 2 * SamplesPerSecond);
    ASSERT_GT(muted.size(), 3 * SamplesPerSecond);

    // The first half second may hold the silent moment between the start and the volume.
    const double fullRms = Rms(full, SamplesPerSecond / 2, full.size());
    const double halfRms = Rms(half, SamplesPerSecond / 2, half.size());
    EXPECT_GT(fullRms, 1000.0);
    EXPECT_NEAR(halfRms / fullRms, 0.5, 0.08) << fullRms << " " << halfRms;

    EXPECT_GT(Rms(muted, SamplesPerSecond / 2, SamplesPerSecond), 1000.0) << "audible before the mute";
    int loudest = 0;
    for (size_t i = muted.size() - SamplesPerSecond; i < muted.size(); ++i)
        loudest = std::max(loudest, std::abs(int(muted[i])));
    EXPECT_EQ(loudest, 0) << "the last second after the mute is silence";
}

// The proxy page, as the user fills it in and presses the login button.
void LogInToProxy(const QString& user, const QString& password, const QString& server)
{
    const std::pair<gui::TextField*, QString> fields[]
        = {{ProxyUserField, user}, {ProxyPasswordField, password}, {ProxyServerField, server}};
    for (const auto& [field, text] : fields) {
        field->SetText(text);
        gui::Event typed;
        typed.kind = gui::EventKind::GadgetAction;
        typed.source = field;
        HandleProxyLoginEvent(typed);
    }
    ASSERT_FALSE(ProxyLoginButton->IsHidden());
    gui::Event login;
    login.kind = gui::EventKind::GadgetAction;
    login.source = ProxyLoginButton;
    HandleProxyLoginEvent(login);
}

// With every diagnostic line switched on, neither the proxy's login nor either password
// reaches the log, while the failures themselves do.
TEST_F(LivePlayerTest, ThroughTheProxyTheRightPasswordPlaysAndAWrongOneFailsEveryUrlAndNeitherIsLogged)
{
    testsupport::ProxyServer proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.Ok());
    AddStation({"p.vlm", "Proxied", 1, "", {Q(server->Mp3Url()), Q(server->OggUrl())}});
    testsupport::LogCapture log;

    ProxyApplied = 0;
    LogInToProxy("alice", "s3cret", " " + Q(proxy.HostPort()) + " ");
    EXPECT_EQ(SettingsProxyServer, Q(proxy.HostPort())) << "the server is stored trimmed";
    EXPECT_EQ(ProxyApplied, 1);
    EXPECT_TRUE(ProxyLoginButton->IsHidden());
    EXPECT_FALSE(StationListPage->IsHidden());
    PlayStation("p.vlm", 0);
    EXPECT_EQ(StreamPlaying, 1) << StatusWrites().join(" / ").toStdString();

    LogInToProxy("alice", "wrong", Q(proxy.HostPort()));
    ClearWrites();
    PlayStation("p.vlm", 0);
    EXPECT_EQ(StreamPlaying, 0);
    EXPECT_TRUE(InOrder(StatusWrites(), {"1|2 - Error!", "2|2 - Error!", CurrentGenreText}))
        << StatusWrites().join(" / ").toStdString();
    EXPECT_EQ(PlaybackMuted, 1);
    EXPECT_TRUE(ConnectCancelButton->IsHidden());

    const QString lines = log.Lines().join('\n');
    EXPECT_NE(log.LinesWith("velmora.sound: stream " + Q(server->OggUrl()) + " failed: "), "") << lines.toStdString();
    for (const char* secret : {"alice", "s3cret", "wrong"})
        EXPECT_FALSE(lines.contains(QLatin1String(secret))) << secret << " in\n" << lines.toStdString();
}

}  // namespace
