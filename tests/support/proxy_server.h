#pragma once
// A real tinyproxy on a free loopback port that asks for BasicAuth user/password.
// tinyproxy accepts neither "@" nor ":" in a password.
#include "support/server_process.h"

#include <string>

namespace testsupport {

class ProxyServer : public LocalServer {
public:
    ProxyServer(const std::string& user, const std::string& password);

    // "host:port" as the program's proxy setting holds it.
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }
};

}  // namespace testsupport
