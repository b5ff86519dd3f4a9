// The real program under a virtual X display records the station it plays: a click on
// RecordButton starts, a second one stops, a third starts again and quitting ends that
// recording; both Ogg files and their logs are complete. Each format's recording reaches
// the disk as it runs and before its stop shows, and one that cannot be written ends
// itself and says why.
#include "audio/recorder/codec_mp3.h"
#include "main_window_on_display.h"
#include "platform/io/zip_writer.h"
#include "support/icecast_server.h"
#include "support/media_check.h"
#include "support/program_runner.h"
#include "support/xvfb_display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace {

using testsupport::ProgramRunner;

// RecordButton's centre inside the main window: ControlStrip sits at x 69 and 31 px above
// the window's bottom (it follows the bottom edge when the first click grows the window);
// the button is 15 x 15 at its top left.
constexpr int RecordButtonX = 69 + 7;
constexpr int RecordButtonFromBottom = 31 - 7;

QByteArray Settings(const QByteArray& format)
{
    return "Build\t\t=230701 (Quellmark)\r\n"
           "List/Lang/Skn\t=0;6;;\r\n"
           "Station\t\t=1;Live One;\r\n"
           "Position\t=1;10;10;278;154;0;\r\n"
           "SMin/Instance\t=0;1;\r\n"
           "Auto/Last/UpdM\t=0;;0;\r\n"
           "Tips/Hotkeys\t=0;1;\r\n"
           "Encoder\t\t="
        + format + ";4;recordings/;\r\n";
}

bool WaitForText(const QString& path, const QString& text, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(text))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Past its header pages, the recording holds a few seconds of the stream's sound.
bool WaitForSound(const QString& path)
{
    constexpr qint64 SoundBytes = 24 * 1024;
    return testsupport::WaitUntil(30000, [&] { return QFile(path).size() >= SoundBytes; });
}

void ExpectCompleteOgg(const QString& path)
{
    const auto info = testsupport::RunOggInfo(path);
    EXPECT_TRUE(info.ok) << path.toStdString() << "\n" << info.output.toStdString();
    const auto decoded = testsupport::DecodeAudio(path);
    EXPECT_TRUE(decoded.ran && decoded.errors.isEmpty()) << decoded.errors.toStdString();
    EXPECT_GT(decoded.rms, 0.1) << "the stream's tone";
}

// The station "Live One" on a real icecast2, played at start by the real program on a
// virtual display, recording in the given format.
class RecordButtonE2E : public ::testing::Test {
protected:
    void StartPlaying(const QByteArray& format)
    {
        ASSERT_TRUE(server.Ok()) << server.Folder();
        ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
        ASSERT_TRUE(folder.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir(folder.path()).mkpath("stations"));
        io::ZipWriter zip;
        ASSERT_EQ(zip.Create(folder.path() + "/stations/live.vlm"), io::ZipStatus::Ok);
        ASSERT_EQ(
            zip.Add(u"station_id.txt",
                    "Live One\r\nhttp://live.example/\r\n1\r\n1\r\n" + QByteArray::fromStdString(server.Mp3Url())),
            io::ZipStatus::Ok);
        ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
        ASSERT_TRUE(QFile::link("/usr/lib/x86_64-linux-gnu/libmp3lame.so.0", folder.path() + "/" + Mp3LibraryFileName));
        QFile ini(folder.path() + "/vlm.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(Settings(format));
        ini.close();

        program = std::make_unique<ProgramRunner>(folder.path(), runtime.path());
        program->SetEnvironment("QT_QPA_PLATFORM", "xcb");
        program->SetEnvironment("DISPLAY", display.Name());
        ASSERT_TRUE(program->Start());
        ASSERT_GE(e2e::FindMainWindow(display).x, 0) << program->Output().toStdString();
        // The station connects at start; the record button shows once it plays.
        ASSERT_TRUE(program->WaitForOutput("velmora.audio: playing", 30000)) << program->Output().toStdString();
        char day[16];
        const std::time_t now = std::time(nullptr);
        std::strftime(day, sizeof day, "%y%m%d", std::localtime(&now));
        base = folder.path() + "/recordings/" + day + " Live One [";
    }
    void ClickRecord()
    {
        const e2e::MainWindowPlace now = e2e::FindMainWindow(display);
        e2e::ClickAt(display, now.x + RecordButtonX, now.y + now.height - RecordButtonFromBottom);
    }

    testsupport::IcecastServer server;
    testsupport::XvfbDisplay display;
    QTemporaryDir folder;
    QTemporaryDir runtime;
    std::unique_ptr<ProgramRunner> program;
    QString base;  // the recordings' path up to their number
};

TEST_F(RecordButtonE2E, ClicksStartAndStopAndQuittingEndsTheRunningRecording)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying("ogg"));
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "01].log", "Started Recording", 60000)) << program->Output().toStdString();
    EXPECT_EQ(e2e::FindMainWindow(display).height, 231) << "the button grows the window first";
    ASSERT_TRUE(WaitForSound(base + "01].ogg"));
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "01].log", "Stopped Recording!", 60000));
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "02].log", "Started Recording", 60000)) << program->Output().toStdString();
    ASSERT_TRUE(WaitForSound(base + "02].ogg"));
    ASSERT_TRUE(program->Terminate(15000)) << program->Output().toStdString();
    EXPECT_EQ(program->ExitCode(), 0) << program->Output().toStdString();

    ExpectCompleteOgg(base + "01].ogg");
    ExpectCompleteOgg(base + "02].ogg");
    EXPECT_TRUE(WaitForText(base + "02].log", "Stopped Recording!", 1000)) << "quitting ends the recording's log";
}

// Each format: for the file-size limit, something under a few seconds of its sound.
struct FormatCase {
    const char* format;
    qint64 limit;
};

class RecordingFormatE2E : public RecordButtonE2E, public ::testing::WithParamInterface<FormatCase> { };

INSTANTIATE_TEST_SUITE_P(Formats, RecordingFormatE2E,
                         ::testing::Values(FormatCase{"wav", 300000}, FormatCase{"mp3", 100000},
                                           FormatCase{"ogg", 30000}),
                         [](const auto& param) { return std::string(param.param.format); });

// One line of the trace, of interest: what the program did to which file.
struct Traced {
    QString call;  // "write", "pwrite64", "fdatasync", "fsync" or "stopped"
    QString file;  // the file's path, "" for the stop's debug line
};

// The program's writes and syncs of the recordings (strace -y names each descriptor's
// file), and the debug line that follows the pane's stop row.
QList<Traced> ReadTrace(const QString& path, const QString& recordings)
{
    QFile file(path);
    QList<Traced> events;
    if (!file.open(QIODevice::ReadOnly))
        return events;
    const QRegularExpression call("^\\d+ +(write|pwrite64|fdatasync|fsync)\\(\\d+<([^>]*)>");
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.contains("velmora.audio: recording stopped"))
            events.append({"stopped", QString()});
        const auto match = call.match(text);
        if (match.hasMatch() && match.captured(2).startsWith(recordings))
            events.append({match.captured(1), match.captured(2)});
    }
    return events;
}

qsizetype LastIndexOf(const QList<Traced>& events, const QStringList& calls, const QString& file)
{
    for (qsizetype i = events.size() - 1; i >= 0; --i)
        if (calls.contains(events[i].call) && (file.isEmpty() || events[i].file == file))
            return i;
    return -1;
}

// Under strace, a recording by the real program: while it runs the audio file and its
// log are put on the disk every few seconds on the writing thread, a WAV header being
// set only between a sync of the samples it counts and a sync of its own; at the stop the
// file's last bytes and then the log's are on the disk before the stop is shown.
TEST_P(RecordingFormatE2E, TheRecordingAndItsLogReachTheDiskWhileItRunsAndBeforeItsStopIsShown)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying(GetParam().format));
    QTemporaryDir traceFolder;
    const QString tracePath = traceFolder.filePath("trace");
    QProcess strace;
    strace.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    strace.start("strace",
                 {"-f", "-y", "-s", "64", "-e", "trace=write,pwrite64,fdatasync,fsync", "-e", "signal=none", "-o",
                  tracePath, "-p", QString::number(program->Process().processId())});
    if (!strace.waitForStarted(10000))
        GTEST_SKIP() << "no strace";
    QByteArray said;
    ASSERT_TRUE(testsupport::WaitUntil(30000, [&] {
        strace.waitForReadyRead(100);
        said += strace.readAllStandardError();
        return said.contains("attached") || strace.state() == QProcess::NotRunning;
    }));
    if (!said.contains("attached"))
        GTEST_SKIP() << "strace cannot trace here: " << said.toStdString();

    const QString audio = QDir(folder.path()).canonicalPath() + "/recordings/" + QFileInfo(base).fileName() + "01]."
        + GetParam().format;
    const QString log = QFileInfo(audio).path() + "/" + QFileInfo(audio).completeBaseName() + ".log";
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "01].log", "Started Recording", 60000)) << program->Output().toStdString();
    // Three syncs of the audio file while it runs.
    ASSERT_TRUE(testsupport::WaitUntil(60000, [&] {
        const auto events = ReadTrace(tracePath, QFileInfo(audio).path());
        return std::count_if(events.begin(), events.end(),
                             [&](const Traced& e) { return e.call == "fdatasync" && e.file == audio; })
            >= 3;
    })) << "the running recording is never put on the disk";
    ClickRecord();
    ASSERT_TRUE(program->WaitForOutput("velmora.audio: recording stopped", 60000)) << program->Output().toStdString();
    ASSERT_TRUE(program->Terminate(15000)) << program->Output().toStdString();
    ASSERT_TRUE(strace.waitForFinished(15000));

    const QList<Traced> events = ReadTrace(tracePath, QFileInfo(audio).path());
    const qsizetype stopped = LastIndexOf(events, {"stopped"}, QString());
    ASSERT_GE(stopped, 0);
    qsizetype logSyncsWhileRunning = 0;
    for (qsizetype i = 0; i < stopped; ++i) {
        if (events[i].call == "fdatasync" && events[i].file == log)
            ++logSyncsWhileRunning;
        // The header's sizes: the samples they count are on the disk before them, and
        // they are on the disk before the next samples come.
        if (events[i].call == "pwrite64" && events[i].file == audio) {
            qsizetype before = i - 1, after = i + 1;
            while (before >= 0 && (events[before].file != audio || events[before].call == "pwrite64"))
                --before;
            while (after < events.size() && (events[after].file != audio || events[after].call == "pwrite64"))
                ++after;
            ASSERT_TRUE(before >= 0 && events[before].call == "fdatasync") << "header before its samples are synced";
            ASSERT_TRUE(after < events.size() && events[after].call == "fdatasync") << "header left unsynced";
        }
    }
    EXPECT_GE(logSyncsWhileRunning, 2) << "the log goes to the disk with the recording";
    const qsizetype lastAudioWrite = LastIndexOf(events, {"write", "pwrite64"}, audio);
    const qsizetype lastAudioSync = LastIndexOf(events, {"fdatasync", "fsync"}, audio);
    const qsizetype lastLogWrite = LastIndexOf(events, {"write"}, log);
    const qsizetype lastLogSync = LastIndexOf(events, {"fdatasync", "fsync"}, log);
    EXPECT_GT(lastAudioSync, lastAudioWrite) << "the file's last bytes are synced";
    EXPECT_GT(lastLogSync, lastLogWrite) << "the log's stop line is synced";
    EXPECT_LT(lastAudioSync, stopped) << "before the stop is shown";
    EXPECT_LT(lastLogSync, stopped) << "before the stop is shown";
    EXPECT_TRUE(WaitForText(base + "01].log", "Stopped Recording!", 1000));
}

// A file that can take no more (here the file-size limit, as a full disk) ends the
// recording as the stop button does: the file keeps what fit, the log says why and
// stops, no song line follows, and the next click starts a new recording.
TEST_P(RecordingFormatE2E, AnAudioFileThatCannotBeWrittenEndsTheRecordingAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying(GetParam().format));
    const qint64 limit = GetParam().limit;
    ASSERT_EQ(
        QProcess::execute(
            "prlimit", {"--pid", QString::number(program->Process().processId()), "--fsize=" + QString::number(limit)}),
        0);
    const QString audio = base + "01]." + GetParam().format;
    const QString stopLine = "Couldn't write to " + QFileInfo(audio).fileName() + "! (File too large)";
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "01].log", "Started Recording", 60000)) << program->Output().toStdString();
    ASSERT_TRUE(WaitForText(base + "01].log", "Stopped Recording!", 60000))
        << "the recording goes on at " << QFile(audio).size() << " bytes\n"
        << program->Output().toStdString();
    EXPECT_TRUE(program->WaitForOutput("velmora.audio: cannot write the recording", 10000)) << "the diagnostic log";
    QFile logFile(base + "01].log");
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QByteArray logAtStop = logFile.readAll();
    QStringList lines = QString::fromUtf8(logAtStop).split("\r\n");
    EXPECT_EQ(lines.takeLast(), "");
    ASSERT_GE(lines.size(), 10) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[lines.size() - 1].endsWith(" Stopped Recording!")) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(" " + stopLine)) << lines.join("\n").toStdString();
    // The open song line ended bare, as at a stop (or the empty line when none began).
    EXPECT_TRUE(
        QRegularExpression("^(\\d\\d:\\d\\d:\\d\\d Artist \\d - Tone \\d)?$").match(lines[lines.size() - 3]).hasMatch())
        << lines.join("\n").toStdString();

    // The button is back to recording: the next click starts [02], which meets the
    // limit in its turn.
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "02].log", "Stopped Recording!", 60000)) << program->Output().toStdString();
    ASSERT_TRUE(program->Terminate(15000)) << program->Output().toStdString();
    EXPECT_EQ(program->ExitCode(), 0) << program->Output().toStdString();

    EXPECT_EQ(QFile(base + "01].log").size(), logAtStop.size()) << "no line after the stop";
    EXPECT_LE(QFile(audio).size(), limit);
    const auto decoded = testsupport::DecodeAudio(audio);
    EXPECT_GT(decoded.seconds, 0.5) << "the file plays up to where it stopped";
    EXPECT_GT(decoded.rms, 0.1) << "the stream's tone";
    if (QString(GetParam().format) == "wav") {
        QFile file(audio);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GT(bytes.size(), 44);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(bytes.size() - 44));
    }
}

}  // namespace
