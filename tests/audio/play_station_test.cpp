// PlayStation and the player's controls in-process, against refused ports, a silent
// listener and a local redirect answerer (no streaming server needed).
#include "audio/audio_system.h"
#include "audio/playback.h"
#include "audio/player_looks.h"
#include "audio/redirect_probe.h"
#include "audio/station_description.h"
#include "library/recently_played.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/timers.h"
#include "platform/io/zip_writer.h"
#include "player_fixture.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "support/link_catcher.h"
#include "support/log_capture.h"
#include "support/probe_server.h"
#include "support/server_process.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <chrono>

namespace {

using namespace playertest;

QString RefusedUrl(const QString& path = "/s")
{
    return "http://127.0.0.1:" + QString::number(RefusedPort()) + path;
}

using testsupport::LinkCatcher;

// Posts, once the connect wait runs, a mouse-down on the canvas and then the cancel.
void ClickCanvasThenCancelSoon()
{
    QTimer::singleShot(300, [] {
        gui::PostEvent(gui::EventKind::MouseDown, SpectrumCanvas, 1);
        gui::PostEvent(gui::EventKind::GadgetAction, ConnectCancelButton);
    });
}

void ExpectFailedState(const QString& name, const QString& genreText)
{
    EXPECT_EQ(StreamPlaying, 0);
    EXPECT_EQ(PlaybackMuted, 1);
    EXPECT_EQ(ConnectInProgress, 0);
    EXPECT_FALSE(HaveStreamChannel());
    EXPECT_FALSE(MuteMenuItem->IsEnabled());
    EXPECT_FALSE(PlayerPage->IsHidden());
    EXPECT_TRUE(ConnectCancelButton->IsHidden());
    EXPECT_EQ(TitleLabel->Text(), name);
    EXPECT_EQ(StatusLabel->Text(), genreText);
}

TEST_F(PlayerTest, SingleUrlThatFailsGivesUpAtOnceAndShowsTheWholeName)
{
    const QString name = QString(60, 'N');
    AddStation({"one.vlm", name, 1, "http://radio.example/", {RefusedUrl()}});
    EXPECT_EQ(PlayStation("one.vlm", 0), 0);
    // The error ends the wait: a wait that ran into its time-out would show no "Error!".
    EXPECT_TRUE(InOrder(StatusWrites(), {"", "1|1", "1|1 - Error!", CurrentGenreText}))
        << StatusWrites().join(" / ").toStdString();
    const QString connecting = "Connecting to radio station...";
    EXPECT_TRUE(InOrder(TitleWrites(), {connecting, name.left(45), connecting, name}))
        << TitleWrites().join(" / ").toStdString();
    ExpectFailedState(name, CurrentGenreText);
    EXPECT_EQ(CurrentStationName, name);
    EXPECT_EQ(RecentlyPlayedList, QStringList{"ONE.VLM"});
}

TEST_F(PlayerTest, ServerNumberOpensOnlyThatUrlAndProbesTheOnesAfterIt)
{
    // The probe's answer sends every URL to a refused port.
    const QString target = RefusedUrl("/moved");
    probetest::ProbeServer probe("HTTP/1.1 302 Found\r\nLocation: " + target.toStdString() + "\r\n\r\n");
    RedirectProbePortInUse = probe.Port();
    AddStation({"three.vlm",
                "Three",
                2,
                "http://radio.example/",
                {"http://127.0.0.1/one", "http://127.0.0.1/two", "http://127.0.0.1/three"}});

    PlayStation("three.vlm", 2);
    const std::vector<std::string> requests = probe.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].substr(0, 23), "GET /two HTTP/1.1\r\nHost");
    EXPECT_EQ(requests[1].substr(0, 25), "GET /three HTTP/1.1\r\nHost");
    EXPECT_TRUE(InOrder(StatusWrites(), {"2|3", "2|3 - Error!", CurrentGenreText, "3|3", CurrentGenreText}))
        << StatusWrites().join(" / ").toStdString();
    EXPECT_FALSE(StatusWrites().contains("1|3"));
    for (const QString& w : StatusWrites())
        EXPECT_FALSE(w.startsWith("3|3 -")) << "URL 3 must not be opened: " << w.toStdString();
    // The redirect replaced the stream URL only; the list keeps the station file's URL.
    EXPECT_EQ(CurrentStreamUrl, target);
    EXPECT_EQ(ServerListBox->RowText(1), "http://127.0.0.1/two");
    EXPECT_EQ(ServerListBox->Row(1).tooltip, "2|3");
    EXPECT_EQ(ServerListBox->SelectedRow(), 2);
    ExpectFailedState("Three", CurrentGenreText);

    ClearWrites();
    PlayStation("three.vlm", 5);
    EXPECT_EQ(probe.Requests().size(), 2u) << "server 5 of 3 probes and opens nothing";
    for (const QString& w : StatusWrites())
        EXPECT_FALSE(w.contains('|')) << w.toStdString();
}

// With every diagnostic line on, an attempt the sound library cannot even open leaves one
// line saying what the server did.
TEST_F(PlayerTest, RedirectsToTargetsThatCannotBeOpenedLeaveOneLineEach)
{
    const QString refused = "Only http:// and https:// addresses can be opened.";
    const struct {
        const char* location;
        QString said;
    } cases[] = {
        {"file:///etc/passwd", "its server redirected it to file:///etc/passwd, " + refused},
        {"ftp://127.0.0.1/live", "its server redirected it to ftp://127.0.0.1/live, " + refused},
        {"fd://0", "its server redirected it to fd://0, " + refused},
        {"icy://127.0.0.1:8000/live", "its server redirected it to icy://127.0.0.1:8000/live, " + refused},
        {"", "its server's 302 answer named no location"},
    };
    AddStation({"moved.vlm", "Moved", 1, "", {"http://127.0.0.1/listen"}});
    for (const auto& c : cases) {
        probetest::ProbeServer probe(std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.location + "\r\n\r\n");
        RedirectProbePortInUse = probe.Port();
        const testsupport::LogCapture log;
        PlayStation("moved.vlm", 0);
        EXPECT_EQ(StreamPlaying, 0) << c.location;
        EXPECT_EQ(log.Lines(), QStringList{"velmora.audio: stream http://127.0.0.1/listen not opened: " + c.said})
            << c.location;
    }
    AddStation({"ftp.vlm", "Ftp", 1, "", {"ftp://user:secret@127.0.0.1/live"}});
    const testsupport::LogCapture log;
    PlayStation("ftp.vlm", 0);
    EXPECT_EQ(log.Lines(), QStringList{"velmora.audio: stream ftp://127.0.0.1/live not opened: " + refused});
}

TEST_F(PlayerTest, AStreamTooSlowToFillItsBufferSaysSoWhenItsTicksRunOut)
{
    // About 8 kb/s of a 128 kb/s stream: one silent MPEG audio frame every half second.
    const std::string frame = std::string("\xFF\xFB\x90\x64") + std::string(413, '\0');
    probetest::ProbeServer slow("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n", probetest::Reply::Flood, frame,
                                std::chrono::milliseconds(500));
    const QString url = "http://127.0.0.1:" + QString::number(slow.Port()) + "/slow";
    AddStation({"slow.vlm", "Slow", 1, "", {url}});
    const testsupport::LogCapture log;
    PlayStation("slow.vlm", 0);
    EXPECT_EQ(StreamPlaying, 0);
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    const QRegularExpression said("^velmora.audio: stream " + QRegularExpression::escape(url)
                                  + " given up after 300 ticks: the server answered but sent only [0-9]+% of the "
                                    "stream buffer$");
    EXPECT_TRUE(said.match(lines[0]).hasMatch()) << lines[0].toStdString();
}

TEST_F(PlayerTest, EachAbandonedAttemptIsReleasedBeforeTheNextOpens)
{
    AddStation({"fail.vlm", "Fail", 1, "", {RefusedUrl("/a"), RefusedUrl("/b"), RefusedUrl("/c")}});
    std::vector<sound::SoundHandle> failed;
    std::vector<int> stillKnownAtNextUrl;
    QString urlShown;
    SetPlayerLabelWatcher([&](const gui::Label* label, const QString& text) {
        if (label != StatusLabel)
            return;
        if (text.endsWith(" - Error!"))
            failed.push_back(StreamSound);
        // The number shows again while the open is still connecting: count each URL once.
        if ((text == "2|3" || text == "3|3") && text != urlShown && !failed.empty()) {
            urlShown = text;
            sound::OpenState state;
            unsigned int percent;
            bool starving;
            stillKnownAtNextUrl.push_back(sound::GetOpenState(failed.back(), state, percent, starving)
                                          != sound::ErrBadHandle);
        }
    });
    PlayStation("fail.vlm", 0);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(stillKnownAtNextUrl, (std::vector<int>{0, 0}));
    EXPECT_TRUE(HaveStreamSound()) << "the last attempt's stream still exists, released";
    EXPECT_TRUE(StreamSound.IsEmpty());
}

TEST_F(PlayerTest, MissingOrUnsafeStationFileOnlyStops)
{
    AddStation({"real.vlm", "Real", 1, "", {RefusedUrl()}});
    for (const QString file : {"", "absent.vlm", "../stations/real.vlm", "sub/real.vlm"}) {
        ClearWrites();
        ShowPage(PageStationList);
        PlayStation(file, 0);
        EXPECT_FALSE(TitleWrites().contains("Connecting to radio station...")) << file.toStdString();
        EXPECT_FALSE(StationListPage->IsHidden()) << file.toStdString();
        EXPECT_TRUE(RecentlyPlayedList.isEmpty()) << file.toStdString();
    }
}

TEST_F(PlayerTest, StationWithoutUrlsShowsItsShortNameAndFails)
{
    const QString name = QString(50, 'L') + "12345678";
    AddStation({"none.vlm", name, 0, "http://www.", {}});
    PlayStation("none.vlm", 0);
    EXPECT_EQ(TitleLabel->Text(), name.left(45));
    EXPECT_EQ(CurrentGenreText, "(No Genre)");
    EXPECT_EQ(PlaybackMuted, 1);
    EXPECT_FALSE(PlayerPage->IsHidden());
    EXPECT_EQ(SpectrumCanvas->Tooltip(), "") << "\"http://www.\" counts as no homepage";
}

TEST_F(PlayerTest, TheRecordNamesTheStationAndTheRecentListFollowsUnlessMyPlaylistShows)
{
    AddStation({"a.vlm", "Alpha", 3, "http://alpha.example/x", {RefusedUrl()}});
    AddStation({"b.vlm", "Beta", 4, "", {RefusedUrl()}});
    PlayStation("a.vlm", 0);
    EXPECT_EQ(SpectrumCanvas->Tooltip(), "Visit: alpha.example");
    PlayStation("b.vlm", 0);
    EXPECT_EQ(RecentlyPlayedList, (QStringList{"B.VLM", "A.VLM"}));
    EXPECT_EQ(CurrentStationName, "Beta");

    GenreFilterCombo->Select(FilterMyPlaylist);
    PlayStation("a.vlm", 0);
    EXPECT_EQ(RecentlyPlayedList, (QStringList{"B.VLM", "A.VLM"}));
    GenreFilterCombo->Select(0);

    // A station file the library does not know plays under the name of the one before.
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create("stations/stray.vlm"), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt", QByteArray("Stray\r\n\r\n1\r\n1\r\n") + RefusedUrl().toLatin1()),
              io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    ClearWrites();
    PlayStation("stray.vlm", 0);
    EXPECT_EQ(CurrentStationName, "Alpha");
    EXPECT_EQ(RecentlyPlayedList, (QStringList{"B.VLM", "A.VLM"}));
    EXPECT_TRUE(StatusWrites().contains("1|1 - Error!"));
}

TEST_F(PlayerTest, CancelReleasesTheAttemptAndTheCanvasOpensOnlyWebHomepages)
{
    testsupport::SilentListener silent;
    const QString url = "http://127.0.0.1:" + QString::number(silent.Port()) + "/never";
    AddStation({"web.vlm", "Web", 1, "https://radio.example/a b", {url, RefusedUrl()}});
    AddStation({"local.vlm", "Local", 1, "file:///etc/passwd", {url}});
    LinkCatcher links;

    ClickCanvasThenCancelSoon();
    PlayStation("web.vlm", 0);
    // The cancel ended the wait (the silent server would have run it into its time-out
    // and on to the next URL): the name is gone and the station list is back.
    EXPECT_EQ(links.opened, QStringList{"https://radio.example/a%20b"});
    EXPECT_EQ(CurrentStationName, "");
    EXPECT_FALSE(StationListPage->IsHidden());
    EXPECT_TRUE(PlayerPage->IsHidden());
    EXPECT_TRUE(WaitLabel->IsHidden());
    // The wait line says "Please wait...", then the lines take the (now empty) name.
    EXPECT_TRUE(InOrder(TitleWrites(), {"Please wait...", ""})) << TitleWrites().join(" / ").toStdString();
    EXPECT_TRUE(InOrder(StatusWrites(), {"1|2", "", CurrentGenreText})) << StatusWrites().join(" / ").toStdString();
    EXPECT_FALSE(NowPlayingButton->IsEnabled());
    EXPECT_EQ(NowPlayingButton->Tooltip(), "*");
    EXPECT_FALSE(StatusWrites().contains("2|2")) << "a cancel tries no further URL";
    EXPECT_TRUE(StreamSound.IsEmpty()) << "the cancelled attempt is released";
    EXPECT_EQ(PlaybackMuted, 1);

    links.opened.clear();
    ClickCanvasThenCancelSoon();
    PlayStation("local.vlm", 0);
    EXPECT_TRUE(links.opened.isEmpty()) << links.opened.join(" ").toStdString();
}

TEST_F(PlayerTest, AHugeUrlCountIsBoundedAndEventsAreServedBetweenUrlsThatFailAtOnce)
{
    // The shape of a 258-byte station file: a count of 999999 and 20,000 lines of "x",
    // each URL failing before any connect wait.
    AddStation({"huge.vlm", "Huge", 1, "http://radio.example/", QStringList(20000, "x"), 999999});
    PlayStation("huge.vlm", 0);
    EXPECT_EQ(ServerListBox->RowCount(), MaxStationUrls);
    EXPECT_EQ(CurrentStationUrlCount, MaxStationUrls);
    const QString last = QString::number(MaxStationUrls);
    EXPECT_TRUE(StatusWrites().contains(last + "|" + last)) << StatusWrites().last().toStdString();
    ExpectFailedState("Huge", CurrentGenreText);

    // A cancel queued while such URLs fail ends the connect after the URL in hand.
    ClearWrites();
    gui::PostEvent(gui::EventKind::GadgetAction, ConnectCancelButton);
    PlayStation("huge.vlm", 0);
    EXPECT_TRUE(StatusWrites().contains("1|" + last)) << StatusWrites().join(" / ").toStdString();
    EXPECT_FALSE(StatusWrites().contains("2|" + last)) << "the cancel tries no further URL";
    EXPECT_EQ(CurrentStationName, "");
    EXPECT_FALSE(StationListPage->IsHidden());
}

TEST_F(PlayerTest, UnmuteAfterStopWithoutASelectedRowOnlyStopsAgain)
{
    AddStation({"one.vlm", "One", 1, "", {RefusedUrl()}});
    PlayStation("one.vlm", 0);
    StopPlayback();
    StopPlayback();
    EXPECT_EQ(PlaybackMuted, 1);
    EXPECT_FALSE(MuteMenuItem->IsEnabled());
    ClearWrites();
    StationListBox->Select(-1);
    ToggleMute();
    EXPECT_EQ(CurrentStationFile, "");
    EXPECT_FALSE(StatusWrites().contains("1|1"));
    EXPECT_EQ(PlaybackMuted, 0) << "the unmute counts even when the replay did not connect";
    EXPECT_TRUE(MuteMenuItem->IsEnabled());
}

TEST_F(PlayerTest, NextAndPreviousWrapAroundTheList)
{
    StationListBox->AddRows({{"A", 0, -1, "", "a.vlm"}, {"B", 0, -1, "", "b.vlm"}, {"C", 0, -1, "", "c.vlm"}});
    StationListBox->Select(2);
    PlayNextStation();
    EXPECT_EQ(StationListBox->SelectedRow(), 0);
    EXPECT_EQ(CurrentStationFile, "a.vlm");
    PlayPreviousStation();
    EXPECT_EQ(StationListBox->SelectedRow(), 2);
    EXPECT_EQ(CurrentStationFile, "c.vlm");
    PlayPreviousStation();
    EXPECT_EQ(CurrentStationFile, "b.vlm");

    // Without a selection the whole (here empty) library is listed, and nothing plays.
    StationListBox->Select(-1);
    SettingsListMode = 1;
    CurrentStationFile = "untouched";
    PlayNextStation();
    EXPECT_EQ(SettingsListMode, 0);
    EXPECT_EQ(CurrentStationFile, "untouched");
}

TEST_F(PlayerTest, VolumeKnobFollowsWheelTrackAndDrag)
{
    const auto post = [](gui::EventKind kind, const void* source, int data, int x = 0) {
        gui::Event e;
        e.kind = kind;
        e.source = source;
        e.data = data;
        e.x = x;
        HandlePlayerEvent(e);
    };
    using K = gui::EventKind;
    const struct {
        const char* name;
        int knobX;
        K kind;
        const void* source;
        int data;
        int x;
        int grabX;
        int wantedX;
    } cases[] = {
        {"wheel up at the top stays", 50, K::MouseWheel, VolumeTrack, 3, 0, 0, 50},
        {"wheel value 0 moves up", 20, K::MouseWheel, TitleLabel, 0, 0, 0, 21},
        {"wheel down one pixel whatever the amount", 20, K::MouseWheel, MeterRight, -5, 0, 0, 19},
        {"wheel down at 0 stays", 0, K::MouseWheel, PlayerPage, -1, 0, 0, 0},
        {"track click adds the track's x", 10, K::MouseDown, VolumeTrack, 1, 30, 0, 32},
        {"track click less the last grab", 10, K::MouseDown, VolumeTrack, 1, 30, 4, 28},
        {"track click beyond the end", 10, K::MouseDown, VolumeTrack, 1, 54, 0, 50},
    };
    for (const auto& c : cases) {
        VolumeKnob->SetRect(QRect(c.knobX, 4, 5, 22));
        VolumeKnobGrabX = c.grabX;
        post(c.kind, c.source, c.data, c.x);
        EXPECT_EQ(VolumeKnob->Rect(), QRect(c.wantedX, 4, 5, 22)) << c.name;
        EXPECT_EQ(SettingsVolume, 2 * c.wantedX) << c.name;
        EXPECT_EQ(VolumeKnob->Tooltip(), "Volume " + QString::number(2 * c.wantedX) + "%") << c.name;
    }

    VolumeKnob->SetRect(QRect(10, 4, 5, 22));
    post(K::MouseMove, VolumeKnob, 0, 4);
    EXPECT_EQ(VolumeKnob->Rect().x(), 10) << "no drag before a mouse-down on the knob";
    post(K::MouseDown, VolumeKnob, 1, 3);
    EXPECT_EQ(VolumeKnobDragging, 1);
    EXPECT_EQ(VolumeKnobGrabX, 3);
    post(K::MouseMove, VolumeKnob, 0, 10);
    EXPECT_EQ(VolumeKnob->Rect().x(), 17);
    post(K::MouseUp, VolumeKnob, 1, 10);
    EXPECT_EQ(VolumeKnobDragging, 0);
    post(K::MouseMove, VolumeKnob, 0, 20);
    EXPECT_EQ(VolumeKnob->Rect().x(), 17);

    EXPECT_EQ(VolumeToGain(0), 0.0f);
    EXPECT_EQ(VolumeKnob->Tooltip(), "Volume 0%");
    EXPECT_EQ(VolumeToGain(-4), 0.0f);
    EXPECT_FLOAT_EQ(VolumeToGain(50), 0.5f);
}

TEST(PlayerTexts, OpenStateSuffixesAndStreamBufferChoices)
{
    const char* texts[]
        = {"", " - Loading!", " - Error!", "", " - Buffering!", " - Seeking!", "", " - Set Position!", " - Max!", ""};
    for (int state = 0; state <= 9; ++state)
        EXPECT_EQ(GetOpenStateText(state), QString::fromLatin1(texts[state])) << state;
    EXPECT_EQ(GetOpenStateText(-1), "");
    const struct {
        int choice;
        unsigned int bytes;
    } sizes[] = {{0, 16384}, {1, 32768}, {2, 65536}, {3, 16384}, {7, 16384}, {-1, 16384}};
    for (const auto& s : sizes)
        EXPECT_EQ(StreamBufferBytes(s.choice), s.bytes) << s.choice;
}

}  // namespace
