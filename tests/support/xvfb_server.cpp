#include "support/xvfb_server.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

namespace testsupport {
namespace {
constexpr int FirstDisplay = 300;
constexpr int DisplayRange = 600;
constexpr int Attempts = 5;
constexpr int StartTimeoutMs = 10000;

bool DisplayTaken(int n)
{
    return QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n))
        || QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n));
}
}  // namespace

XvfbServer::XvfbServer()
{
    static QTemporaryDir logs;
    for (int attempt = 0; attempt < Attempts && !started; ++attempt) {
        const int n = FirstDisplay + int(QRandomGenerator::global()->bounded(DisplayRange));
        if (DisplayTaken(n))
            continue;
        const std::string display = ":" + std::to_string(n);
        server = std::make_unique<ProcessGroup>(
            std::vector<std::string>{"Xvfb", display, "-nolisten", "tcp", "-screen", "0", "640x480x24"},
            (logs.path() + QString("/xvfb%1.log").arg(n)).toStdString());
        const QString socket = QString("/tmp/.X11-unix/X%1").arg(n);
        // Another test may have taken the number at the same moment: then Xvfb ends.
        started = server->Started() && WaitForFile(socket.toStdString(), StartTimeoutMs) && server->Running();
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
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

}  // namespace testsupport
