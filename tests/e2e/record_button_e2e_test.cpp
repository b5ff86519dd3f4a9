// The real program under a virtual X display records the station it plays: a click on
// RecordButton starts, a second one stops, a third starts again and quitting ends that
// recording; both Ogg files and their logs are complete. Under a file-size limit the
// recording keeps what fits and the program goes on.
#include "main_window_on_display.h"
#include "platform/io/zip_writer.h"
#include "support/icecast_server.h"
#include "support/media_check.h"
#include "support/program_runner.h"
#include "support/xvfb_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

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

int LogLines(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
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

// A write beyond the limit fails as a write: the recording goes on without it, and its
// file is closed with the sizes of what it holds.
TEST_F(RecordButtonE2E, UnderAFileSizeLimitTheRecordingKeepsWhatFitsAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying("wav"));
    constexpr qint64 Limit = 300000;  // under 2 s of the stereo stream
    ASSERT_EQ(
        QProcess::execute(
            "prlimit", {"--pid", QString::number(program->Process().processId()), "--fsize=" + QString::number(Limit)}),
        0);
    ClickRecord();
    ASSERT_TRUE(WaitForText(base + "01].log", "Started Recording", 60000)) << program->Output().toStdString();
    const QString wav = base + "01].wav";
    ASSERT_TRUE(testsupport::WaitUntil(15000, [&] { return QFile(wav).size() == Limit; })) << QFile(wav).size();
    // The stream's next songs, logged while every write meets the limit.
    const int songs = LogLines(base + "01].log");
    ASSERT_TRUE(testsupport::WaitUntil(30000, [&] { return LogLines(base + "01].log") >= songs + 2; }))
        << program->Output().toStdString();
    ASSERT_EQ(program->Process().state(), QProcess::Running) << program->Output().toStdString();
    ASSERT_TRUE(program->Terminate(15000)) << program->Output().toStdString();
    EXPECT_EQ(program->ExitCode(), 0) << program->Output().toStdString();

    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), Limit);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(Limit - 8));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(Limit - 44));
    EXPECT_TRUE(WaitForText(base + "01].log", "Stopped Recording!", 1000));
}

}  // namespace
