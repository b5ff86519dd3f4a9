// Recording against a real icecast2: each format from the MP3 (stereo) and Ogg (mono)
// mounts, checked by the real tools; the file's start at the stream's first block;
// the log's lines and the song text from the tags; the numbers; a refused connection;
// an encoder that cannot work; a recording that goes on while another station plays.
#include "audio/audio_system.h"
#include "audio/playback.h"
#include "audio/recorder/codec_mp3.h"
#include "audio/recorder/encoder.h"
#include "audio/recording.h"
#include "player_fixture.h"
#include "settings/settings.h"
#include "settings/time_text.h"
#include "stream_warm_up.h"
#include "support/icecast_server.h"
#include "support/loop_disk.h"
#include "support/media_check.h"
#include "support/probe_server.h"
#include "support/proxy_server.h"
#include "ui/options_page.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

using namespace playertest;
using testsupport::DecodeAudio;

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The program's loop for a while: every event updates both sound systems, and the
// song log looks at the recorded stream's tags (more often than once a second).
void RecordFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        UpdateAudioSystem();
        if (RecordingActive == 1)
            UpdateRecorderSystem();
        LogRecordingTitle();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    DrainEvents();
}

// Runs the loop until the condition holds, at most limitMs.
template <typename Condition> bool RecordUntil(Condition condition, int limitMs)
{
    for (int waited = 0; waited < limitMs && !condition(); waited += 100)
        RecordFor(100);
    return condition();
}

// A little-endian 32-bit field of a file's bytes.
std::uint32_t Le32At(const QByteArray& bytes, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | std::uint8_t(bytes.at(at + i));
    return v;
}

// Song lines of the recording log, the open last one counted.
int SongLinesSoFar(const QByteArray& log)
{
    static const QRegularExpression songLine("\\d\\d:\\d\\d:\\d\\d Artist \\d - Tone \\d");
    int lines = 0;
    for (auto match = songLine.globalMatch(QString::fromUtf8(log)); match.hasNext(); match.next())
        ++lines;
    return lines;
}

QStringList PaneRows()
{
    QStringList rows;
    for (int i = 0; i < RecordLogBox->RowCount(); ++i)
        rows << RecordLogBox->RowText(i);
    return rows;
}

const QRegularExpression TimeThen(const QString& rest)
{
    return QRegularExpression("^\\d\\d:\\d\\d:\\d\\d " + rest + "$");
}

// Recording without a server: what happens before or instead of a connection.
class RecordingTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        SettingsRecordingsFolder = "recordings/";
        SettingsEncoderQuality = 10;
        SettingsProxyUser.clear();
        SettingsProxyPassword.clear();
        SettingsProxyServer.clear();
        RecordLogBox->Clear();
    }
    void TearDown() override
    {
        if (RecordingActive == 1)
            StopRecording();
        PlayerTest::TearDown();
    }
    // The station as PlayStation leaves it, without playing it.
    static void Tune(const QString& name, const QString& url, const QString& bitrate = " - 128 kb/s")
    {
        CurrentStationName = name;
        CurrentStreamUrl = url;
        CurrentBitrateText = bitrate;
    }
    static QString Today() { return FormatCurrentTime("%y%m%d"); }
    // A file of the program folder, or any other by its absolute path.
    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList LogLines(const QString& base) const
    {
        const QByteArray bytes = ReadAll(base + ".log");
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        EXPECT_EQ(lines.takeLast(), "") << "the log ends with a line end";
        return lines;
    }
};

// Against a real icecast2, one per test program.
class LiveRecordingTest : public RecordingTest {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::IcecastServer>(2); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        RecordingTest::SetUp();
        ASSERT_TRUE(server->Ok()) << "icecast did not start, see " << server->Folder();
        ASSERT_TRUE(audiotest::WarmUpStreams(server->Mp3Url())) << "no stream of the server became ready";
    }

    static std::unique_ptr<testsupport::IcecastServer> server;
};

std::unique_ptr<testsupport::IcecastServer> LiveRecordingTest::server;

// The header, connection, encoder and start lines, one line per song with the length of
// every song but the last, and the stop line.
void ExpectRecordingLog(const QStringList& log, const QString& station, const QString& url, const QString& label)
{
    ASSERT_GE(log.size(), 10) << log.join("\n").toStdString();
    EXPECT_EQ(log[0], "Velmora - Build #230701 (Quellmark)");
    EXPECT_EQ(log[1], QString(81, '-'));
    EXPECT_EQ(log[2], station + " (" + FormatCurrentTime("%A %d %b %Y") + ")");
    EXPECT_EQ(log[3], "");
    EXPECT_TRUE(TimeThen("Connecting to: " + QRegularExpression::escape(url)).match(log[4]).hasMatch())
        << log[4].toStdString();
    EXPECT_TRUE(TimeThen(QRegularExpression::escape(label)).match(log[5]).hasMatch()) << log[5].toStdString();
    EXPECT_TRUE(TimeThen("Started Recording: " + QRegularExpression::escape(station)).match(log[6]).hasMatch());
    EXPECT_EQ(log[7], "");
    const QStringList songs = log.mid(8, log.size() - 9);
    ASSERT_GE(songs.size(), 2) << "tracks change every 2 s: " << log.join("\n").toStdString();
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const QString length = i + 1 < songs.size() ? ", 00:0\\d" : "";
        EXPECT_TRUE(TimeThen("Artist \\d - Tone \\d" + length).match(songs[i]).hasMatch()) << songs[i].toStdString();
    }
    EXPECT_TRUE(TimeThen("Stopped Recording!").match(log.last()).hasMatch()) << log.last().toStdString();
}

TEST_F(LiveRecordingTest, EachFormatFromBothMountsGivesAValidFileOfTheStreamAndItsLog)
{
    ASSERT_TRUE(QFile::link("/usr/lib/x86_64-linux-gnu/libmp3lame.so.0", folder->Path(Mp3LibraryFileName)));
    struct Case {
        const char* format;
        int quality;
        bool oggMount;  // mono 44.1 kHz, else the stereo MP3 mount
    } cases[] = {
        {"ogg", 3, true}, {"ogg", 10, false}, {"mp3", 10, false}, {"mp3", 0, true}, {"wav", 10, false},
    };
    // The server's burst on connect adds a few seconds of sound at the start.
    constexpr double MostExtraSeconds = 9.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.oggMount ? " from the Ogg mount" : " from the MP3 mount"));
        SettingsEncoderFormat = c.format;
        SettingsEncoderQuality = c.quality;
        const QString url = Q(c.oggMount ? server->OggUrl() : server->Mp3Url());
        // A Greek name with a colon: the files keep the letters, lose the colon.
        Tune("Ράδιο: Τόνοι", url);
        StartRecording();
        ASSERT_EQ(RecordingActive, 1) << PaneRows().join(" / ").toStdString();
        const QString base = "recordings/" + Today() + " Ράδιο Τόνοι [01]";
        EXPECT_EQ(RecordingBasePath, base);
        EXPECT_FALSE(EncoderFormatCombo->IsEnabled());
        EXPECT_EQ(EncoderQualityCombo->IsEnabled(), QString(c.format) == "wav");
        EXPECT_EQ(RecordButton->Tooltip(), "Stop Recording (Ράδιο: Τόνοι)");
        EXPECT_TRUE(RecordButton->Picture() == RecordIconStrip.Cell(3)) << "the recording icon";
        EXPECT_EQ(RecordPaneShown, 1);
        EXPECT_FALSE(PlayerPanes[RecordLogPane]->IsHidden());
        EXPECT_TRUE(PlayerPanes[SongHistoryPane]->IsHidden());
        // Until the log holds its second song line (the tracks change every 2 s).
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(RecordUntil([&] { return SongLinesSoFar(folder->ReadFile(base + ".log")) >= 2; }, 60000));
        const double recorded = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        StopRecording();
        EXPECT_EQ(RecordingActive, 0);
        EXPECT_TRUE(EncoderFormatCombo->IsEnabled());
        EXPECT_EQ(RecordButton->Tooltip(), "Start Recording (Ράδιο: Τόνοι)");
        EXPECT_TRUE(RecordButton->Picture() == RecordIconStrip.Cell(2)) << "the record icon";

        const QString audio = folder->Path(base + "." + c.format);
        const auto format = testsupport::ProbeAudio(audio);
        const int channels = c.oggMount ? 1 : 2;
        const auto decoded = DecodeAudio(audio);
        EXPECT_TRUE(decoded.ran && decoded.errors.isEmpty()) << decoded.errors.toStdString();
        EXPECT_GT(decoded.rms, 0.1) << "the stream's tone, not silence";
        EXPECT_GT(decoded.seconds, recorded - 0.5);
        EXPECT_LT(decoded.seconds, recorded + MostExtraSeconds);
        const QString label = QString(c.format) == "wav" ? "WAV-Audio @ uncompressed" : PaneRows().value(1);
        if (QString(c.format) == "ogg") {
            const auto info = testsupport::RunOggInfo(audio);
            EXPECT_TRUE(info.ok) << info.output.toStdString();
            EXPECT_EQ(format.channels, channels);
            EXPECT_EQ(format.rate, 44100);
            EXPECT_TRUE(label.startsWith("Ogg Vorbis (")) << label.toStdString();
            EXPECT_TRUE(label.endsWith(c.quality == 3 ? "@ 112 kb/s" : "@ 128 kb/s")) << label.toStdString();
        } else if (QString(c.format) == "mp3") {
            EXPECT_EQ(format.channels, channels);
            EXPECT_EQ(format.rate, c.oggMount ? 22050 : 44100) << "mono goes in as pairs at half the rate";
            EXPECT_EQ(format.bitRate, c.quality == 0 ? 64000 : 128000);
            EXPECT_TRUE(label.startsWith("Lame MP3 (")) << label.toStdString();
        } else {
            const QByteArray wav = folder->ReadFile(base + ".wav");
            ASSERT_GE(wav.size(), 44);
            const std::uint32_t riff = Le32At(wav, 4), data = Le32At(wav, 40);
            EXPECT_EQ(qint64(riff), wav.size() - 8);
            EXPECT_EQ(qint64(data), wav.size() - 44);
            EXPECT_EQ(format.channels, channels);
            EXPECT_EQ(format.rate, 44100);
        }
        EXPECT_EQ(
            PaneRows(),
            QStringList({"Connecting to: " + url, label, "Started Recording: Ράδιο: Τόνοι", "Stopped Recording!"}));
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d$").match(RecordLogBox->Row(0).tooltip).hasMatch());
        ExpectRecordingLog(LogLines(base), "Ράδιο: Τόνοι", url, label);
        // The next case starts from an empty folder again.
        QDir("recordings").removeRecursively();
    }
}

// A power cut on the recordings' own file system: one after the stop loses nothing of
// the recording or its log; one while it runs ends the recording at its next block and
// loses at most the seconds since it last reached the disk, the WAV header counting no
// more than the disk kept.
TEST_F(LiveRecordingTest, APowerCutAfterTheStopLosesNothingAndOneWhileRecordingOnlyTheLastSeconds)
{
    const struct {
        const char* format;
        bool whileRecording;
    } cases[] = {{"wav", false}, {"ogg", false}, {"wav", true}};  // MP3 goes to the disk as Ogg does
    const QString url = Q(server->Mp3Url());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + (c.whileRecording ? ", cut while recording" : ", cut after the stop"));
        testsupport::LoopDisk disk;
        if (!disk.Ok())
            GTEST_SKIP() << "needs root and a loop device";
        // Whatever fails, the recording's files are closed before the disk goes.
        const std::unique_ptr<void, void (*)(void*)> stopFirst(&disk, [](void*) {
            if (RecordingActive == 1)
                StopRecording();
        });
        SettingsRecordingsFolder = disk.Path() + "/";
        SettingsEncoderFormat = c.format;
        Tune("Cut", url);
        StartRecording();
        ASSERT_EQ(RecordingActive, 1) << PaneRows().join(" / ").toStdString();
        const QString base = RecordingBasePath;
        const QString audio = base + "." + c.format;
        const QString label = PaneRows().value(1);
        // A song line ended by its length, and a second one begun.
        const auto started = std::chrono::steady_clock::now();
        const auto seconds
            = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
        ASSERT_TRUE(RecordUntil(
            [&] {
                // While recording: once past its first sync.
                return SongLinesSoFar(ReadAll(base + ".log")) >= 2
                    && (!c.whileRecording || seconds() > 1.5 * RecordingSyncPeriod.count());
            },
            60000));
        const double recorded = seconds();
        if (!c.whileRecording)
            StopRecording();
        ASSERT_TRUE(disk.Cut());
        if (c.whileRecording) {
            EXPECT_TRUE(RecordUntil([] { return RecordingActive == 0; }, 30000)) << "the next block cannot be written";
            EXPECT_TRUE(PaneRows().filter("Couldn't write to " + QFileInfo(audio).fileName() + "! (").size() == 1)
                << PaneRows().join(" / ").toStdString();
            EXPECT_EQ(PaneRows().last(), "Stopped Recording!");
        }
        ASSERT_TRUE(disk.Remount());

        const auto decoded = DecodeAudio(audio);
        EXPECT_GT(decoded.rms, 0.1) << "the stream's tone";
        if (!c.whileRecording) {
            EXPECT_TRUE(decoded.ran && decoded.errors.isEmpty()) << decoded.errors.toStdString();
            EXPECT_GT(decoded.seconds, recorded - 0.5) << "the whole recording";
            ExpectRecordingLog(LogLines(base), "Cut", url, label);
        } else {
            EXPECT_GT(decoded.seconds, recorded - RecordingSyncPeriod.count() - 1.0) << "at most the last seconds lost";
            EXPECT_TRUE(ReadAll(base + ".log").contains("Started Recording: Cut\r\n"));
            const QByteArray wav = ReadAll(audio);
            ASSERT_GT(wav.size(), 44);
            const std::uint32_t riff = Le32At(wav, 4), data = Le32At(wav, 40);
            EXPECT_GT(data, 0u);
            EXPECT_LE(qint64(data), wav.size() - 44) << "the header claims no more than the disk kept";
            EXPECT_EQ(riff, data + 36);
        }
    }
    SettingsRecordingsFolder = "recordings/";
}

// The server's burst on connect is decoded as fast as it arrives: no block of it may
// pass before the encoder takes them, so the file begins with the stream's first block.
TEST_F(LiveRecordingTest, TheFileBeginsWithTheFirstBlockTheStreamDecoded)
{
    SettingsEncoderFormat = "wav";
    for (const std::string& url : {server->Mp3Url(), server->OggUrl()}) {
        SCOPED_TRACE(url);
        Tune("Burst", Q(url));
        const std::uint64_t droppedBefore = DroppedPcmBytes();
        StartRecording();
        ASSERT_EQ(RecordingActive, 1) << PaneRows().join(" / ").toStdString();
        const QString wav = RecordingBasePath + ".wav";
        EXPECT_TRUE(RecordUntil([&] { return QFile(wav).size() > 44 + 44100 * 2; }, 15000));
        EXPECT_EQ(DroppedPcmBytes(), droppedBefore) << "decoded blocks that missed the file";
        StopRecording();
    }
}

TEST_F(LiveRecordingTest, TheNextRecordingTakesTheNextNumberAndGoesOnWhileAnotherStationPlays)
{
    SettingsEncoderFormat = "wav";
    AddStation({"a.vlm", "Alpha", 1, "", {Q(server->Mp3Url())}});
    AddStation({"b.vlm", "Beta", 1, "", {Q(server->OggUrl())}});
    PlayStation("a.vlm", 0);
    ASSERT_EQ(StreamPlaying, 1);
    StartRecording();
    ASSERT_EQ(RecordingActive, 1);
    RecordFor(500);
    StopRecording();

    ASSERT_TRUE(folder->WriteFile("recordings/" + Today() + " Alpha [02].log", "kept"));
    StartRecording();
    ASSERT_EQ(RecordingActive, 1);
    EXPECT_EQ(RecordingBasePath, "recordings/" + Today() + " Alpha [03]");
    const qint64 before = QFile(RecordingBasePath + ".wav").size();
    PlayStation("b.vlm", 0);
    ASSERT_EQ(StreamPlaying, 1);
    EXPECT_EQ(RecordButton->Tooltip(), "Stop Recording (Alpha)");
    const QString wav = RecordingBasePath + ".wav";
    EXPECT_TRUE(RecordUntil([&] { return QFile(wav).size() > before + 44100 * 4; }, 15000)) << "still recording Alpha";
    StopRecording();
    EXPECT_EQ(RecordButton->Tooltip(), "Start Recording (Beta)");
    EXPECT_TRUE(folder->Exists("recordings/" + Today() + " Alpha [01].wav"));
    EXPECT_TRUE(folder->Exists("recordings/" + Today() + " Alpha [03].wav"));
    EXPECT_EQ(folder->ReadFile("recordings/" + Today() + " Alpha [02].log"), "kept");
    EXPECT_FALSE(folder->Exists("recordings/" + Today() + " Alpha [02].wav"));
}

// A second of mono Ogg Vorbis tone carrying exactly these comments ("NAME=value", UTF-8).
QByteArray OggToneWithComments(const QStringList& comments)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("tone.wav");
    const QString ogg = dir.filePath("tone.ogg");
    if (QProcess::execute(
            "sox", {"-q", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth", "1", "sine", "440", "vol", "0.5"})
        != 0)
        return {};
    QStringList arguments{"--quiet", "--utf8", "-o", ogg};
    for (const QString& comment : comments)
        arguments << "-c" << comment;
    if (QProcess::execute("oggenc", arguments << wav) != 0)
        return {};
    QFile file(ogg);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Song lines from the recorded stream's own ARTIST and TITLE comments, sent as a radio
// sends them (no length, so nothing to seek in): the artist is taken as it is, a title
// that cannot be decoded counts as none.
TEST_F(RecordingTest, SongLinesTakeTheArtistUntrimmedAndATitleThatCannotBeDecodedAsNone)
{
    SettingsEncoderFormat = "wav";
    const struct {
        const char* file;
        QStringList comments;
        QString song;  // the one song line; none when empty
    } cases[] = {
        {"both.ogg", {"ARTIST=  Spaced Artist ", "TITLE=Song"}, "  Spaced Artist  - Song"},
        {"artist.ogg", {"ARTIST=Only Artist"}, "Only Artist"},
        {"title.ogg", {"TITLE=Only Title"}, "Only Title"},
        {"wide.ogg", {"ARTIST=Artist", "TITLE=Smile \U0001F600"}, "Artist"},
        {"wide_alone.ogg", {"TITLE=Smile \U0001F600"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray ogg = OggToneWithComments(c.comments);
        ASSERT_FALSE(ogg.isEmpty()) << "sox and oggenc made no file";
        probetest::ProbeServer server("HTTP/1.0 200 OK\r\nContent-Type: application/ogg\r\n\r\n" + ogg.toStdString());
        Tune("Tags", "http://127.0.0.1:" + QString::number(server.Port()) + "/" + c.file);
        StartRecording();
        ASSERT_EQ(RecordingActive, 1) << PaneRows().join(" / ").toStdString();
        const QString base = RecordingBasePath;
        // The comments come before the sound: once sound is in the file, the next look
        // at the tags sees them.
        EXPECT_TRUE(RecordUntil([&] { return QFile(base + ".wav").size() >= 44 + 44100; }, 15000));
        RecordFor(300);
        StopRecording();
        const QStringList log = LogLines(base);
        ASSERT_GE(log.size(), 9) << log.join("\n").toStdString();
        const QStringList songs = log.mid(8, log.size() - 9);
        if (c.song.isEmpty()) {
            EXPECT_EQ(songs, QStringList{""}) << "only the stop's line end: " << log.join("\n").toStdString();
        } else {
            ASSERT_EQ(songs.size(), 1) << log.join("\n").toStdString();
            EXPECT_TRUE(TimeThen(QRegularExpression::escape(c.song)).match(songs[0]).hasMatch())
                << songs[0].toStdString();
        }
        QDir("recordings").removeRecursively();
    }
}

TEST_F(RecordingTest, ARefusedConnectionWritesTheFailureLinesAndNoAudioFile)
{
    SettingsEncoderFormat = "ogg";
    const QString url = "http://127.0.0.1:" + QString::number(RefusedPort()) + "/tone.ogg";
    Tune("Gone", url);
    testing::internal::CaptureStdout();
    StartRecording();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Encoder OGG + Not Working!\n");
    EXPECT_EQ(RecordingActive, 0);
    EXPECT_TRUE(EncoderFormatCombo->IsEnabled());
    EXPECT_EQ(PaneRows(), QStringList({"Connecting to: " + url, "Connection failed: Gone"}));
    const QString base = "recordings/" + Today() + " Gone [01]";
    const QStringList log = LogLines(base);
    ASSERT_EQ(log.size(), 7) << log.join("\n").toStdString();
    EXPECT_EQ(log[3], "");
    EXPECT_TRUE(TimeThen("Connecting to: " + QRegularExpression::escape(url)).match(log[4]).hasMatch());
    EXPECT_EQ(log[5], "");
    EXPECT_TRUE(TimeThen("Connection failed: Gone").match(log[6]).hasMatch());
    EXPECT_FALSE(folder->Exists(base + ".ogg"));
    StopRecording();  // nothing runs: no stop row
    EXPECT_EQ(PaneRows().size(), 2);
}

TEST_F(LiveRecordingTest, AnEncoderThatCannotWorkDoesNotLookLikeARecording)
{
    SettingsEncoderFormat = "mp3";  // no LAME library in this program folder
    Tune("Alpha", Q(server->Mp3Url()) + "?x", " - 128 kb/s");
    testing::internal::CaptureStdout();
    StartRecording();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Encoder MP3 + Not Working!\n");
    EXPECT_EQ(RecordingActive, 0);
    EXPECT_FALSE(RecordButton->Tooltip().startsWith("Stop Recording")) << "no recording look";
    EXPECT_FALSE(RecordButton->Picture() == RecordIconStrip.Cell(3));
    EXPECT_EQ(PaneRows(), QStringList({"Connecting to: " + Q(server->Mp3Url()) + "?x", "Encoder MP3 + Not Working!"}));
    const QString base = "recordings/" + Today() + " Alpha [01]";
    const QStringList log = LogLines(base);
    ASSERT_EQ(log.size(), 7);
    EXPECT_TRUE(TimeThen("Encoder MP3 \\+ Not Working!").match(log[6]).hasMatch()) << log[6].toStdString();
    EXPECT_FALSE(folder->Exists(base + ".mp3"));
}

TEST_F(LiveRecordingTest, CredentialsInTheStreamUrlReachNeitherThePaneNorTheLog)
{
    SettingsEncoderFormat = "wav";
    QString url = Q(server->Mp3Url());
    url.replace("http://", "http://user:secret@");
    Tune("Alpha", url);
    StartRecording();
    ASSERT_EQ(RecordingActive, 1) << PaneRows().join(" / ").toStdString();
    StopRecording();
    const QString base = "recordings/" + Today() + " Alpha [01]";
    EXPECT_EQ(PaneRows().value(0), "Connecting to: " + Q(server->Mp3Url()));
    EXPECT_FALSE(folder->ReadFile(base + ".log").contains("secret"));
}

TEST_F(RecordingTest, WhenAllNinetyNineNumbersAreTakenNothingIsOverwritten)
{
    SettingsEncoderFormat = "ogg";
    Tune("Full", "http://127.0.0.1:" + QString::number(RefusedPort()) + "/tone.ogg");
    for (int n = 1; n <= 99; ++n)
        ASSERT_TRUE(folder->WriteFile(
            "recordings/" + Today() + " Full [" + QString::number(n).rightJustified(2, '0') + "].log", "old"));
    StartRecording();
    EXPECT_EQ(RecordingActive, 0);
    EXPECT_EQ(PaneRows().size(), 1);
    EXPECT_TRUE(PaneRows().value(0).contains("01 to 99")) << PaneRows().value(0).toStdString();
    EXPECT_EQ(folder->ReadFile("recordings/" + Today() + " Full [99].log"), "old");
    EXPECT_EQ(QDir("recordings").entryList(QDir::Files).size(), 99);
}

TEST_F(LiveRecordingTest, TheSecondConnectionGoesThroughTheProxyOfTheSettings)
{
    testsupport::ProxyServer proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.Ok());
    SettingsEncoderFormat = "wav";
    Tune("Proxied", Q(server->Mp3Url()));
    SettingsProxyUser = "alice";
    SettingsProxyServer = Q(proxy.HostPort());
    SettingsProxyPassword = "wrong";
    StartRecording();
    EXPECT_EQ(RecordingActive, 0) << "the proxy refuses a wrong password, so the stream went through it";
    EXPECT_EQ(PaneRows().value(1), "Connection failed: Proxied");

    SettingsProxyPassword = "s3cret";
    StartRecording();
    ASSERT_EQ(RecordingActive, 1) << PaneRows().join(" / ").toStdString();
    const QString base = RecordingBasePath;
    EXPECT_TRUE(RecordUntil([&] { return QFile(base + ".wav").size() > 44100 * 4; }, 15000));
    StopRecording();
    const QByteArray log = folder->ReadFile(base + ".log");
    EXPECT_TRUE(log.contains("Stopped Recording!"));
    EXPECT_FALSE(log.contains("s3cret"));
    SettingsProxyUser.clear();
    SettingsProxyPassword.clear();
    SettingsProxyServer.clear();
}

}  // namespace
