/*
 * Starts tinyproxy in its own process group from a generated config, retrying on a fresh random
 * port until it is ready or ServerStartAttempts runs out.
 */
#include "support/proxy_server.h"

#include <QFile>

namespace testsupport {

namespace {

constexpr int kStartLimitMs = 5000;

}  // namespace

ProxyServer::ProxyServer(const std::string& user, const std::string& password)
{
    if (!folder.isValid())
        return;
    // A port found free can be taken before tinyproxy binds it, so each failure tries again with a
    // new port and files named after the attempt.
    for (int attempt = 1; attempt <= ServerStartAttempts && !ready; ++attempt)
        ready = StartOnce(user, password, attempt);
}

bool ProxyServer::StartOnce(const std::string& user, const std::string& password, int attempt)
{
    port = FreeLoopbackPort();
    const QString name = "tinyproxy" + QString::number(attempt);
    const std::string config = folder.filePath(name + ".conf").toStdString();
    QFile file(QString::fromStdString(config));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = "Port " + std::to_string(port)
        + "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
          "Allow 127.0.0.1\nLogLevel Warning\nBasicAuth "
        + user + " " + password + "\n";
    file.write(text.c_str());
    file.close();
    process = std::make_unique<ProcessGroup>(std::vector<std::string>{"tinyproxy", "-d", "-c", config},
                                             folder.filePath(name + ".log").toStdString());
    // WaitForPort with a timeout of 0 tries one connection per call; the proxy counts as ready
    // only when the port answers and the listening socket belongs to tinyproxy's own process
    // group, not to another process on that port.
    if (process->Started() && WaitForServer(*process, kStartLimitMs, [&] { return WaitForPort(port, 0); })
        && process->ListensOn(port))
        return true;
    process->Stop();
    return false;
}

}  // namespace testsupport
