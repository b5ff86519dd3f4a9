#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

constexpr int kPollMs = 20;
constexpr int kTermGraceMs = 2000;
constexpr int kListenBacklog = 16;

sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to a free loopback port; the port is written to port.
int BindFree(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

template <typename Condition>
bool WaitUntil(int timeoutMs, Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}

}  // namespace

std::string ToolPath(const std::string& relative)
{
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    if (source && *source)
        return std::string(source) + "/tools/" + relative;
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../tools/" + relative;
}

int FreeLoopbackPort()
{
    int port = 0;
    const int fd = BindFree(port);
    if (fd < 0)
        return 0;
    close(fd);
    return port;
}

bool WaitForPort(int port, int timeoutMs)
{
    return WaitUntil(timeoutMs, [port] {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(port);
        const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return connected;
    });
}

bool WaitForFile(const std::string& path, int timeoutMs)
{
    return WaitUntil(timeoutMs, [&path] {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    });
}

ProcessGroup::ProcessGroup(const std::vector<std::string>& argv, const std::string& logPath)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ProcessGroup::~ProcessGroup()
{
    Stop();
}

bool ProcessGroup::Running()
{
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

void ProcessGroup::Stop()
{
    if (pid <= 0)
        return;
    kill(-pid, SIGTERM);
    WaitUntil(kTermGraceMs, [this] { return waitpid(pid, nullptr, WNOHANG) != 0; });
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, WNOHANG);
    pid = -1;
}

SilentListener::SilentListener()
{
    socketFd = BindFree(port);
    if (socketFd >= 0 && listen(socketFd, kListenBacklog) != 0) {
        close(socketFd);
        socketFd = -1;
        port = 0;
    }
}

SilentListener::~SilentListener()
{
    if (socketFd >= 0)
        close(socketFd);
}

}  // namespace testsupport
