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
    port = FreeLoopbackPort();
    const std::string config = folder.filePath("tinyproxy.conf").toStdString();
    QFile file(QString::fromStdString(config));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const std::string text = "Port " + std::to_string(port) + "\nListen 127.0.0.1\nTimeout 30\nMaxClients 20\n"
        "Allow 127.0.0.1\nLogLevel Warning\nBasicAuth " + user + " " + password + "\n";
    file.write(text.c_str());
    file.close();
    process = std::make_unique<ProcessGroup>(std::vector<std::string>{"tinyproxy", "-d", "-c", config},
                                             folder.filePath("tinyproxy.log").toStdString());
    ready = process->Started() && WaitForPort(port, kStartLimitMs);
}

}  // namespace testsupport
