/*
 * Helpers for starting test servers and fake endpoints on loopback. ProcessGroup spawns a command
 * as leader of a new process group with its output in a log, so Stop can signal the whole group,
 * and ListensOn checks through /proc that a port's listening socket is held by some member of that
 * group. Polling helpers wait on ports and files, and StartPortFileServer combines them for Python
 * scripts that write their port to a file. The listener classes give ports that accept silently,
 * count connections, or refuse.
 */
#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// Poll period for every wait loop and for the accept loop.
constexpr int kPollMs = 20;
// Time a group gets after SIGTERM before SIGKILL.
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
    // Port 0 lets the kernel pick; getsockname reads back the port it chose.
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

// The inodes of the sockets listening on 127.0.0.1:port, from the kernel's table.
std::set<std::string> ListeningInodes(int port)
{
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the column names
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", unsigned(port));
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        // State 0A is LISTEN; the inode column is what a process's socket fd links to.
        if (local == wanted && state == "0A")
            inodes.insert(inode);
    }
    return inodes;
}

bool HoldsSocket(const std::filesystem::path& process, const std::set<std::string>& inodes)
{
    std::error_code error;
    // On an error, such as a process that has exited or an unreadable fd folder, the walk ends and
    // gives false instead of throwing.
    for (const auto& fd : std::filesystem::directory_iterator(process / "fd", error)) {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        // A socket fd's link reads "socket:[inode]"; substr strips the 8-character prefix and the
        // closing bracket.
        if (target.starts_with("socket:[") && inodes.count(target.substr(8, target.size() - 9)))
            return true;
    }
    return false;
}

}  // namespace

bool WaitUntil(int timeoutMs, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the deadline, so a zero timeout still tries it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
}

std::string ServerScriptPath(const std::string& name)
{
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    // An empty variable counts as unset; the path then comes from this source file's location at
    // compile time.
    if (source && *source)
        return std::string(source) + "/tools/servers/" + name;
    const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
    return (here / "../../tools/servers" / name).lexically_normal().string();
}

int FreeLoopbackPort()
{
    // Below ip_local_port_range's usual 32768, so that neither a port-0 bind nor an
    // outgoing connection lands on it before the server binds.
    constexpr int kFirstPort = 20000;
    constexpr int kPortSpan = 12000;
    // Seeded once per process, so separate test programs tend to pick different ports.
    static std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int port = kFirstPort + int(random() % kPortSpan);
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(port);
        // The probe socket closes at once, so the port is only likely to be free, not reserved;
        // callers retry when a start fails.
        const bool free = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        if (free)
            return port;
    }
    return 0;
}

bool WaitForPort(int port, int timeoutMs)
{
    return WaitUntil(timeoutMs, [port] {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(port);
        // Connect succeeds only once something listens on the port.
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

int StartPortFileServer(const std::string& script, const std::string& folder, std::unique_ptr<ProcessGroup>& process)
{
    constexpr int kStartLimitMs = 15000;
    // The system's interpreter: a version manager's shim in PATH costs seconds per start.
    struct stat info;
    const std::string python = stat("/usr/bin/python3", &info) == 0 ? "/usr/bin/python3" : "python3";
    const std::string portFile = folder + "/port";
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{python, ServerScriptPath(script), folder, portFile}, folder + "/server.log");
    if (!process->Started() || !WaitForFile(portFile, kStartLimitMs))
        return 0;
    int port = 0;
    // If the file holds no number, port stays 0 and 0 is returned without waiting on the port.
    std::ifstream(portFile) >> port;
    std::remove(portFile.c_str());
    // 0 on any failure; the process stays in the caller's pointer, to be stopped there.
    return port > 0 && WaitForPort(port, kStartLimitMs) ? port : 0;
}

ProcessGroup::ProcessGroup(const std::vector<std::string>& argv, const std::string& logPath)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdin comes from /dev/null and stdout goes to the truncated log, with stderr duplicated onto
    // it so both streams share one file.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 makes the child lead a new group whose id equals its pid, which is why Stop
    // and ListensOn use pid as the group id.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // posix_spawnp searches PATH for args[0]; on failure pid is -1, so Running and Stop see no
    // process.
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
    // WNOHANG gives 0 while the child lives; once it has exited, this call reaps it and later
    // calls fail, so Running stays false.
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

bool ProcessGroup::ListensOn(int port) const
{
    const std::set<std::string> inodes = ListeningInodes(port);
    if (pid <= 0 || inodes.empty())
        return false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Any member of the group counts, so a socket held by a forked child is still found.
        if (getpgid(pid_t(std::stol(name))) == pid && HoldsSocket(entry.path(), inodes))
            return true;
    }
    return false;
}

void ProcessGroup::Stop()
{
    if (pid <= 0)
        return;
    // A negative pid signals the whole group, children included.
    kill(-pid, SIGTERM);
    // Waits up to kTermGraceMs for the leader to exit, then kills whatever is left of the group.
    WaitUntil(kTermGraceMs, [this] { return waitpid(pid, nullptr, WNOHANG) != 0; });
    kill(-pid, SIGKILL);
    // A last non-blocking reap; clearing pid makes a second Stop, such as the destructor's, do
    // nothing.
    waitpid(pid, nullptr, WNOHANG);
    pid = -1;
}

SilentListener::SilentListener()
{
    // Listens but never accepts: connections complete in the kernel's backlog and then get no
    // reply.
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

CountingListener::CountingListener()
{
    socketFd = BindFree(port);
    if (socketFd < 0 || listen(socketFd, kListenBacklog) != 0) {
        port = 0;
        return;
    }
    // The worker accepts each client and keeps it open until destruction, so the peer sees a live
    // connection that never answers.
    worker = std::thread([this] {
        while (!stop) {
            pollfd entry{socketFd, POLLIN, 0};
            if (poll(&entry, 1, kPollMs) <= 0)
                continue;
            const int client = accept4(socketFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                clients.push_back(client);
                ++accepted;
            }
        }
    });
}

CountingListener::~CountingListener()
{
    // The worker sees stop within one poll period; client sockets close only after the join, once
    // nothing else touches the vector.
    stop = true;
    if (worker.joinable())
        worker.join();
    for (const int client : clients)
        close(client);
    if (socketFd >= 0)
        close(socketFd);
}

bool CountingListener::WaitForConnections(int n, int timeoutMs) const
{
    // n counts connections accepted since construction, not those still open.
    return WaitUntil(timeoutMs, [this, n] { return accepted >= n; });
}

RefusingPort::RefusingPort()
{
    // Bound but never listening, so connections to this port are refused.
    socketFd = BindFree(port);
}

RefusingPort::~RefusingPort()
{
    if (socketFd >= 0)
        close(socketFd);
}

}  // namespace testsupport
