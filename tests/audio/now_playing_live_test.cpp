// Now playing against a real icecast2: the song history fills from the stream's
// changing titles, and a stream whose source dies is restarted by the stall watchdog,
// which ends the recording of that station first; so is one on a link slower than the
// stream (a server of our own).
// The real window (offscreen), the real event loop and sound layer, a real station file.
#include "now_playing_fixture.h"
#include "stream_warm_up.h"

#include "audio/audio_system.h"
#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "library/station_list.h"
#include "library/station_record.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/timers.h"
#include "platform/io/zip_writer.h"
#include "settings/settings.h"
#include "shell/event_loop.h"
#include "support/icecast_server.h"
#include "support/shaped_stream_server.h"
#include "support/temp_program_folder.h"
#include "support/window/built_window.h"
#include "ui/player_page.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString StationFile = QStringLiteral("live.vlm");
const QString StationName = QStringLiteral("Live Tones");
constexpr int RockGenre = 4;

class LiveStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Ok())
            GTEST_SKIP() << "icecast2 did not start; its folder: " << server.Folder();
        BuildMainWindowOnce();
        SetNowPlayingStream(nullptr);
        if (AudioSystem.IsEmpty()) {
            QString error;
            ASSERT_EQ(CreateAudioSystem(error), 0) << error.toStdString();
        }
        if (!TimerSlow) {
            TimerSlow = new gui::Timer(TimerSlowPeriodMs);
            TimerFast = new gui::Timer(TimerFastPeriodMs);
        }
        ASSERT_TRUE(audiotest::WarmUpStreams(server.Mp3Url())) << "no stream of the server became ready";
        // A fill is shown when it differs from the last one shown: as at a fresh start,
        // whatever the tests before this one in the process showed.
        ShownBufferPercent = 0;
        SettingsBufferStatus = 0;
        SettingsPaneTab = 0;
        SettingsVolume = 100;
        ASSERT_TRUE(QDir().mkpath("stations"));
        ASSERT_TRUE(QDir().mkpath("db"));
    }
    void TearDown() override
    {
        if (RecordingActive == 1)
            StopRecording();
        if (server.Ok())
            StopPlayback();
    }

    // The station in the library and selected in the list, as a user leaves it.
    void AddStation(const std::vector<std::string>& urls)
    {
        QByteArray id = StationName.toLatin1() + "\r\nhttp://www.example.org\r\n" + QByteArray::number(RockGenre)
            + "\r\n" + QByteArray::number(qsizetype(urls.size()));
        for (const std::string& url : urls)
            id += "\r\n" + QByteArray::fromStdString(url);
        io::ZipWriter zip;
        ASSERT_EQ(zip.Create("stations/" + StationFile), io::ZipStatus::Ok);
        ASSERT_EQ(zip.Add(u"station_id.txt", id), io::ZipStatus::Ok);
        ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
        trecord::Clear();
        StationRecordArray.clear();
        trecord::Add(StationName, StationFile, RockGenre, 0, 0);
        SettingsListMode = 0;
        FillStationList(0, 0);
        ASSERT_TRUE(SelectStationRowByText(StationName));
    }

    // Runs the program's loop until done() or the limit; `each` sees every pass.
    static bool RunLoopUntil(int limitMs, const std::function<bool()>& done,
                             const std::function<void()>& each = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limitMs) {
            DispatchEvent(gui::WaitEvent());
            if (each)
                each();
            if (done())
                return true;
        }
        return false;
    }

    static QStringList HistoryRows()
    {
        QStringList rows;
        for (int i = 0; i < SongHistoryBox->RowCount(); ++i)
            rows << SongHistoryBox->RowText(i);
        return rows;
    }

    static void ExpectChangingSongs(const QStringList& rows)
    {
        const QRegularExpression song("^Artist ([1-4]) - Tone \\1$");
        for (const QString& row : rows)
            EXPECT_TRUE(song.match(row).hasMatch()) << row.toStdString();
        for (int i = 1; i < rows.size(); ++i)
            EXPECT_NE(rows[i], rows[i - 1]) << "a row is added only when the song changes";
    }

    testsupport::TempProgramFolder folder;
    testsupport::IcecastServer server{2};
};

TEST_F(LiveStation, SongHistoryFillsFromTheChangingIcyTitles)
{
    AddStation({server.Mp3Url()});
    PlayStation(PickStationFile(""), 0);
    ASSERT_TRUE(HaveStreamChannel()) << StatusLabel->Text().toStdString();
    EXPECT_EQ(CurrentBitrateText, " - 128 kb/s");
    ASSERT_TRUE(RunLoopUntil(60000, [] { return SongHistoryBox->RowCount() >= 3; }))
        << HistoryRows().join(" | ").toStdString();
    ExpectChangingSongs(HistoryRows());
    EXPECT_EQ(SongHistoryBox->SelectedRow(), 0);
}

TEST_F(LiveStation, SongHistoryFillsFromTheOggArtistAndTitleComments)
{
    AddStation({server.OggUrl()});
    SettingsPaneTab = 1;  // the labels show the song
    PlayStation(PickStationFile(""), 0);
    ASSERT_TRUE(HaveStreamChannel()) << StatusLabel->Text().toStdString();
    QStringList titles;
    ASSERT_TRUE(RunLoopUntil(
        60000, [] { return SongHistoryBox->RowCount() >= 3; }, [&] { titles << TitleLabel->Text(); }))
        << HistoryRows().join(" | ").toStdString();
    ExpectChangingSongs(HistoryRows());
    EXPECT_TRUE(titles.filter(QRegularExpression("^Artist [1-4]$")).size() > 0) << "the artist shows on the title line";
}

TEST_F(LiveStation, TheWatchdogRestartsAStationWhoseSourceDied)
{
    // The first URL dies; the restart finds it gone and plays the second.
    AddStation({server.Mp3Url(), server.OggUrl()});
    SettingsBufferStatus = 1;
    PlayStation(PickStationFile(""), 0);
    ASSERT_TRUE(HaveStreamChannel()) << StatusLabel->Text().toStdString();
    ASSERT_EQ(CurrentStreamUrl.toStdString(), server.Mp3Url());
    // A fill shows only when it differs from the one shown last, and a stream that plays
    // keeps the same fill for minutes: no fill equals -1, so the next station second that
    // does not starve shows it. The status keeps it through the song phase while the
    // history shows.
    ShownBufferPercent = -1;
    const QRegularExpression fill(" @ \\d+%$");
    EXPECT_TRUE(RunLoopUntil(90000, [&] { return StatusLabel->Text().indexOf(fill) != -1; }))
        << "the buffer fill shows: " << StatusLabel->Text().toStdString();

    // The user moved on in the list meanwhile: the restart is still the station that stalled.
    trecord::Add("Other Station", "other.vlm", RockGenre, 0, 0);
    FillStationList(0, 0);
    ASSERT_TRUE(SelectStationRowByText("Other Station"));

    ASSERT_TRUE(server.KillSource("mp3"));
    bool starvingShown = false;
    // The watchdog counts starving seconds only in station phases: the restart comes in
    // the second or third cycle after the buffered sound has played out.
    const bool restarted = RunLoopUntil(
        90000, [&] { return CurrentStreamUrl.toStdString() == server.OggUrl() && HaveStreamChannel(); },
        [&] { starvingShown = starvingShown || StatusLabel->Text().endsWith(" @ --%"); });
    EXPECT_TRUE(starvingShown);
    ASSERT_TRUE(restarted) << StatusLabel->Text().toStdString() << " " << CurrentStationFile.toStdString();
    EXPECT_EQ(CurrentStationFile, StationFile);
    EXPECT_EQ(CurrentStationName, StationName);
    EXPECT_EQ(StreamStarveCount, 0);
    EXPECT_EQ(PlaybackMuted, 0) << "the restarted station plays audible";
}

TEST_F(LiveStation, TheWatchdogRestartsAStationOnALinkSlowerThanItsStream)
{
    // After icecast's burst (4 s of sound) 8 kb/s of a 128 kb/s stream: the sound trickles
    // to the output, which never goes 600 ms without a buffer, but the buffer runs dry.
    testsupport::ShapedStreamServer slow;
    ASSERT_TRUE(slow.Ok()) << slow.Folder();
    AddStation({slow.Url("rate=1000")});
    SettingsBufferStatus = 1;
    PlayStation(PickStationFile(""), 0);
    ASSERT_TRUE(HaveStreamChannel()) << StatusLabel->Text().toStdString();
    const sound::SoundHandle first = StreamSound;
    bool starvingShown = false;
    // Starving from the first cycle's song phase on: five station seconds in the third.
    const bool restarted = RunLoopUntil(
        90000, [&] { return StreamSound != first && HaveStreamChannel(); },
        [&] { starvingShown = starvingShown || StatusLabel->Text().endsWith(" @ --%"); });
    EXPECT_TRUE(starvingShown);
    ASSERT_TRUE(restarted) << StatusLabel->Text().toStdString();
    EXPECT_EQ(CurrentStationFile, StationFile);
    EXPECT_EQ(PlaybackMuted, 0) << "the restarted station plays audible";
}

TEST_F(LiveStation, TheWatchdogEndsTheRecordingOfAStationWhoseSourceDiedBeforeTheRestart)
{
    AddStation({server.Mp3Url(), server.OggUrl()});
    SettingsBufferStatus = 1;
    SettingsEncoderFormat = "wav";
    SettingsRecordingsFolder = "recordings/";
    PlayStation(PickStationFile(""), 0);
    ASSERT_TRUE(HaveStreamChannel()) << StatusLabel->Text().toStdString();
    StartRecording();
    ASSERT_EQ(RecordingActive, 1);
    const QString base = RecordingBasePath;

    ASSERT_TRUE(server.KillSource("mp3"));
    // Five starving station seconds: the second or third cycle after the sound played out.
    ASSERT_TRUE(RunLoopUntil(90000, [] { return RecordingActive == 0; })) << StatusLabel->Text().toStdString();
    EXPECT_EQ(RecordLogBox->RowText(RecordLogBox->RowCount() - 1), "Stopped Recording!");
    QFile log(base + ".log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith(" Stopped Recording!\r\n"));
    QFile wav(base + ".wav");
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    ASSERT_GT(bytes.size(), 44);
    const auto le32 = [&bytes](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    EXPECT_EQ(qint64(le32(4)), bytes.size() - 8) << "the file was finished";
    EXPECT_EQ(qint64(le32(40)), bytes.size() - 44);

    EXPECT_TRUE(RunLoopUntil(90000, [&] { return CurrentStreamUrl.toStdString() == server.OggUrl(); }))
        << "the station starts again";
    EXPECT_EQ(RecordingActive, 0) << "the restart does not record";
}

TEST_F(LiveStation, AServerListRowPlaysTheStationFromThatUrlOnly)
{
    AddStation({server.Mp3Url(), server.OggUrl()});
    PlayStation(PickStationFile(""), 0);
    ASSERT_EQ(CurrentStreamUrl.toStdString(), server.Mp3Url());
    ServerListBox->Select(1);
    gui::Event activate;
    activate.kind = gui::EventKind::GadgetAction;
    activate.source = ServerListBox;
    activate.data = 1;
    HandleNowPlayingEvent(activate);
    EXPECT_EQ(CurrentStreamUrl.toStdString(), server.OggUrl());
    EXPECT_TRUE(HaveStreamChannel());
    EXPECT_EQ(ServerListBox->SelectedRow(), 1);
}

}  // namespace
