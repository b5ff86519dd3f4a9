#include "support/icecast_server.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>

namespace testsupport {

namespace {

constexpr int kStartLimitMs = 15000;

}  // namespace

IcecastServer::IcecastServer(int trackSeconds)
{
    if (!folder.isValid())
        return;
    port = FreeLoopbackPort();
    const std::string work = folder.path().toStdString();
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{"bash", ToolPath("servers/icecast.sh"), std::to_string(port), work, std::to_string(trackSeconds)},
        work + "/runner.log");
    ready = process->Started() && WaitForFile(work + "/ready", kStartLimitMs);
}

std::string IcecastServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

bool IcecastServer::KillSource(const std::string& mount)
{
    QFile file(folder.filePath(QString::fromStdString(mount) + ".pid"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = file.readAll().trimmed().toInt();
    return pid > 0 && kill(pid, SIGKILL) == 0;
}

std::string IcecastServer::Folder() const
{
    return folder.path().toStdString();
}

}  // namespace testsupport
