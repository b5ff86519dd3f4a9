#pragma once
// Running local servers from tests: a free loopback port, a child process in a
// process group of its own (so everything it starts dies with it), a listener that
// accepts connections and never answers, one that counts them, and a port that refuses
// them. The in-process ones hold their port from the start, so no other test can take
// it in between.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// A TCP port on 127.0.0.1 that was free a moment ago, for a server that can only be told
// a port: chosen below the range the kernel hands out for port 0 and for outgoing
// connections, so only another such server can take it first (start it again on
// another port when it cannot bind: ServerStartAttempts).
int FreeLoopbackPort();
inline constexpr int ServerStartAttempts = 5;

// tools/servers/<name> of the checkout: under $VELMORA_SOURCE_DIR, else beside this folder
// (a test run by hand).
std::string ServerScriptPath(const std::string& name);

// True once a TCP connect to 127.0.0.1:port succeeds, false after timeoutMs.
bool WaitForPort(int port, int timeoutMs);

// True once path exists, false after timeoutMs.
bool WaitForFile(const std::string& path, int timeoutMs);

// True once condition() holds, false after timeoutMs; it is tested every few ms.
bool WaitUntil(int timeoutMs, const std::function<bool()>& condition);

class ProcessGroup {
public:
    // Starts argv[0] (searched in PATH) with its output in logPath.
    ProcessGroup(const std::vector<std::string>& argv, const std::string& logPath);
    ~ProcessGroup();  // Stop()
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    bool Started() const { return pid > 0; }
    bool Running();
    // True when a process of the group listens on 127.0.0.1:port: the server that was
    // told the port got it, and not another one that bound it first.
    bool ListensOn(int port) const;
    // SIGTERM to the whole group, a short wait, then SIGKILL to whatever is left.
    void Stop();

private:
    pid_t pid = -1;
};

// Starts the Python server tools/servers/<script> with the arguments `folder` and a port
// file in it, and waits until it listens on the port it writes there: the port, or 0
// when it did not come up (its output is in folder/server.log).
int StartPortFileServer(const std::string& script, const std::string& folder, std::unique_ptr<ProcessGroup>& process);

// True once ready() holds, false after timeoutMs or as soon as the group has ended.
template <typename Ready> bool WaitForServer(ProcessGroup& group, int timeoutMs, Ready ready)
{
    bool gone = false;
    WaitUntil(timeoutMs, [&] { return ready() || (gone = !group.Running()); });
    return !gone && ready();
}

// Listens on a free loopback port; the kernel completes every connection, nobody reads.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port; }

private:
    int socketFd = -1;
    int port = 0;
};

// Accepts every connection on a loopback port of its own, counts it and keeps it open,
// silent, until the end.
class CountingListener {
public:
    CountingListener();
    ~CountingListener();
    CountingListener(const CountingListener&) = delete;
    CountingListener& operator=(const CountingListener&) = delete;

    int Port() const { return port; }
    int Accepted() const { return accepted; }
    // True once at least n connections came, false after timeoutMs.
    bool WaitForConnections(int n, int timeoutMs) const;

private:
    int socketFd = -1;
    int port = 0;
    std::atomic<int> accepted{0};
    std::atomic<bool> stop{false};
    std::vector<int> clients;
    std::thread worker;
};

// A loopback port held by a socket that does not listen: every connect to it is refused,
// and no other server can come up on it while this lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return port; }

private:
    int socketFd = -1;
    int port = 0;
};

}  // namespace testsupport
