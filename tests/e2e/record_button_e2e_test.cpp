// The real program under a virtual X display records the station it plays: a click on
// RecordButton starts, a second one stops, a third starts again and quitting ends that
// recording; both Ogg files and their logs are complete.
#include "platform/io/zip_writer.h"
#include "support/icecast_server.h"
#include "support/media_check.h"
#include "support/program_runner.h"
#include "support/xvfb_display.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace {

using testsupport::ProgramRunner;

// RecordButton's centre inside the main window: ControlStrip sits at x 69 and 31 px above
// the window's bottom (it follows the bottom edge when the first click grows the window);
// the button is 15 x 15 at its top left.
constexpr int RecordButtonX = 69 + 7;
constexpr int RecordButtonFromBottom = 31 - 7;

QByteArray Settings()
{
    return "Build\t\t=230701 (Quellmark)\r\n"
           "List/Lang/Skn\t=0;6;;\r\n"
           "Station\t\t=1;Live One;\r\n"
           "Position\t=1;10;10;278;154;0;\r\n"
           "SMin/Instance\t=0;1;\r\n"
           "Auto/Last/UpdM\t=0;;0;\r\n"
           "Tips/Hotkeys\t=0;1;\r\n"
           "Encoder\t\t=ogg;4;recordings/;\r\n";
}

struct Window {
    int x = -1, y = -1, height = 0;
};

Window FindMainWindow(const testsupport::XvfbDisplay& display)
{
    const std::string ids = display.XdoTool({"search", "--sync", "--onlyvisible", "--name", "^ Velmora$"});
    std::istringstream in(ids);
    std::string id;
    in >> id;
    if (id.empty())
        return {};
    Window w;
    std::istringstream geometry(display.XdoTool({"getwindowgeometry", "--shell", id}));
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0)
            w.x = std::stoi(line.substr(2));
        else if (line.rfind("Y=", 0) == 0)
            w.y = std::stoi(line.substr(2));
        else if (line.rfind("HEIGHT=", 0) == 0)
            w.height = std::stoi(line.substr(7));
    }
    return w;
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

void ExpectCompleteOgg(const QString& path)
{
    const auto info = testsupport::RunOggInfo(path);
    EXPECT_TRUE(info.ok) << path.toStdString() << "\n" << info.output.toStdString();
    const auto decoded = testsupport::DecodeAudio(path);
    EXPECT_TRUE(decoded.ran && decoded.errors.isEmpty()) << decoded.errors.toStdString();
    EXPECT_GT(decoded.rms, 0.1) << "the stream's tone";
}

TEST(RecordButtonE2E, ClicksStartAndStopAndQuittingEndsTheRunningRecording)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << server.Folder();
    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
    QTemporaryDir folder;
    QTemporaryDir runtime;
    ASSERT_TRUE(folder.isValid() && runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir(folder.path()).mkpath("stations"));
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(folder.path() + "/stations/live.vlm"), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt",
                      "Live One\r\nhttp://live.example/\r\n1\r\n1\r\n" + QByteArray::fromStdString(server.Mp3Url())),
              io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    QFile ini(folder.path() + "/vlm.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(Settings());
    ini.close();

    ProgramRunner program(folder.path(), runtime.path());
    program.SetEnvironment("QT_QPA_PLATFORM", "xcb");
    program.SetEnvironment("DISPLAY", QString::fromStdString(display.Name()));
    ASSERT_TRUE(program.Start());
    const Window window = FindMainWindow(display);
    ASSERT_GE(window.x, 0) << program.Output().toStdString();
    QThread::msleep(3000);  // the station connects at start
    auto click = [&] {
        const Window now = FindMainWindow(display);
        // No --sync: it waits for a pointer that is already there to move.
        display.XdoTool({"mousemove", std::to_string(now.x + RecordButtonX),
                         std::to_string(now.y + now.height - RecordButtonFromBottom)});
        QThread::msleep(200);
        display.XdoTool({"click", "1"});
    };

    char day[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(day, sizeof day, "%y%m%d", std::localtime(&now));
    const QString base = folder.path() + "/recordings/" + day + " Live One [";
    click();
    ASSERT_TRUE(WaitForText(base + "01].log", "Started Recording", 15000)) << program.Output().toStdString();
    EXPECT_EQ(FindMainWindow(display).height, 231) << "the button grows the window first";
    QThread::msleep(2500);
    click();
    ASSERT_TRUE(WaitForText(base + "01].log", "Stopped Recording!", 15000));
    click();
    ASSERT_TRUE(WaitForText(base + "02].log", "Started Recording", 15000)) << program.Output().toStdString();
    QThread::msleep(2500);
    ASSERT_TRUE(program.Terminate(15000)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();

    ExpectCompleteOgg(base + "01].ogg");
    ExpectCompleteOgg(base + "02].ogg");
    EXPECT_TRUE(WaitForText(base + "02].log", "Stopped Recording!", 1000)) << "quitting ends the recording's log";
}

}  // namespace
