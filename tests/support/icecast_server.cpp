/*
 * Starts a local icecast2 server through a bash script in a temporary folder, trying up to
 * ServerStartAttempts times. Each attempt gets a fresh run folder, a new free loopback port and
 * its own runner log, and counts as started only when the script has written a "ready" file and
 * the process listens on that port. A failed attempt is stopped before the next one begins. Url
 * and KillSource use the port and run folder of the attempt that was started last.
 */
#include "support/icecast_server.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>

namespace testsupport {

namespace {

// Applies to each attempt separately.
constexpr int kStartLimitMs = 60000;  // generous: the media are made first, and machines get busy

}  // namespace

IcecastServer::IcecastServer(int trackSeconds)
{
    // With no temporary folder, ready stays false and no attempt is made.
    if (!folder.isValid())
        return;
    // icecast2 drops root to a user of its own, which must reach each start's folder.
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther);
    // The loop stops at the first attempt that starts.
    for (int attempt = 1; attempt <= ServerStartAttempts && !ready; ++attempt)
        ready = StartOnce(trackSeconds, attempt);
}

bool IcecastServer::StartOnce(int trackSeconds, int attempt)
{
    // The script wants a new folder for each start.
    runFolder = folder.filePath("run" + QString::number(attempt)).toStdString();
    // A fresh port each attempt, so a port taken by someone else costs only one attempt.
    port = FreeLoopbackPort();
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{"bash", ServerScriptPath("icecast.sh"), std::to_string(port), runFolder,
                                 std::to_string(trackSeconds)},
        folder.filePath("runner" + QString::number(attempt) + ".log").toStdString());
    const std::string readyFile = runFolder + "/ready";
    // The checks short-circuit: no wait if the process did not start, and no port check if the
    // ready file never came.
    if (process->Started() && WaitForServer(*process, kStartLimitMs, [&] { return WaitForFile(readyFile, 0); })
        && process->ListensOn(port))
        return true;
    // Stops the failed attempt's process group so it cannot hold the port or folder.
    process->Stop();
    return false;
}

std::string IcecastServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

bool IcecastServer::KillSource(const std::string& mount)
{
    // The script writes one pid file per mount in the run folder.
    QFile file(QString::fromStdString(runFolder + "/" + mount + ".pid"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = file.readAll().trimmed().toInt();
    // toInt gives 0 for an empty or garbled file; the pid > 0 check avoids kill(0), which would
    // signal the whole process group.
    return pid > 0 && kill(pid, SIGKILL) == 0;
}

std::string IcecastServer::Folder() const
{
    return folder.path().toStdString();
}

}  // namespace testsupport
