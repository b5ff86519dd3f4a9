/*
 * Starts Xvfb on a randomly drawn display number, skipping numbers whose lock file or socket
 * exists, and retries a few times when the server does not come up. It counts as ready when its
 * display socket appears while the process still runs. xdotool then gets DISPLAY set to that
 * number.
 */
#include "support/xvfb_server.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace testsupport {
namespace {
// Display numbers are drawn from 300 to 899.
constexpr int FirstDisplay = 300;
constexpr int DisplayRange = 600;
constexpr int Attempts = 5;
// Generous: on a loaded machine Xvfb takes many seconds to set up its screen and keyboard.
constexpr int StartTimeoutMs = 120000;

bool DisplayTaken(int n)
{
    return QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n))
        || QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n));
}
}  // namespace

XvfbServer::XvfbServer()
{
    // Static, so one log folder serves the whole process and outlives each server.
    static QTemporaryDir logs;
    for (int attempt = 0; attempt < Attempts && !started; ++attempt) {
        const int n = FirstDisplay + int(QRandomGenerator::global()->bounded(DisplayRange));
        if (DisplayTaken(n))
            continue;
        const std::string display = ":" + std::to_string(n);
        server = std::make_unique<ProcessGroup>(
            std::vector<std::string>{"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "640x480x24"},
            (logs.path() + QString("/xvfb%1.log").arg(n)).toStdString());
        // WaitFile with 0 ms is a single check that WaitForServer repeats, stopping early if the
        // group ends. The last Running() rejects a socket made by another server on the same
        // number while ours ended.
        const QString socket = QString("/tmp/.X11-unix/X%1").arg(n);
        // Another test may have taken the number at the same moment: then Xvfb ends.
        started = server->Started()
            && WaitForServer(*server, StartTimeoutMs, [&] { return WaitForFile(socket.toStdString(), 0); })
            && server->Running();
        // A failed attempt drops its group, stopping that Xvfb before the next number is tried.
        if (started)
            name = QString::fromStdString(display);
        else
            server.reset();
    }
}

bool XvfbServer::XdoTool(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name);
    tool.setProcessEnvironment(env);
    tool.start("xdotool", arguments);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

}  // namespace testsupport
