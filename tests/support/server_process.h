#pragma once
// Running local servers from tests: a free loopback port, a child process in a
// process group of its own (so everything it starts dies with it), and a listener
// that accepts connections and never answers.
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

// The path of a file of the checkout's tools/ folder (VELMORA_SOURCE_DIR, else found
// from this file's place): "servers/icecast.sh".
std::string ToolPath(const std::string& relative);

// A TCP port on 127.0.0.1 that was free a moment ago.
int FreeLoopbackPort();

// True once a TCP connect to 127.0.0.1:port succeeds, false after timeoutMs.
bool WaitForPort(int port, int timeoutMs);

// True once path exists, false after timeoutMs.
bool WaitForFile(const std::string& path, int timeoutMs);

class ProcessGroup {
public:
    // Starts argv[0] (searched in PATH) with its output in logPath.
    ProcessGroup(const std::vector<std::string>& argv, const std::string& logPath);
    ~ProcessGroup();  // Stop()
    ProcessGroup(const ProcessGroup&) = delete;
    ProcessGroup& operator=(const ProcessGroup&) = delete;

    bool Started() const { return pid > 0; }
    bool Running();
    // SIGTERM to the whole group, a short wait, then SIGKILL to whatever is left.
    void Stop();

private:
    pid_t pid = -1;
};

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

}  // namespace testsupport
