#pragma once
// A real tinyproxy on a free loopback port that asks for BasicAuth user/password; started
// again on another port when it did not get the one it was told.
// tinyproxy accepts neither "@" nor ":" in a password.
#include "support/server_process.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace testsupport {

class ProxyServer {
public:
    ProxyServer(const std::string& user, const std::string& password);

    bool Ok() const { return ready; }
    int Port() const { return port; }
    // "host:port" as the program's proxy setting holds it.
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }

private:
    bool StartOnce(const std::string& user, const std::string& password, int attempt);

    QTemporaryDir folder;
    int port = 0;
    bool ready = false;
    std::unique_ptr<ProcessGroup> process;
};

}  // namespace testsupport
