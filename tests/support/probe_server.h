#pragma once
// A one-connection-at-a-time HTTP answerer on a free loopback port, for the redirect
// probe and for servers that answer a stream's request with something else: it keeps
// what each client sent up to the end of its request head and answers every one with the
// same canned text, then closes; a silent one sends nothing until it is stopped, a
// flooding one follows its answer with the same line (a header line, or a piece of a
// stream sent slowly) again and again until the client goes (or kFloodLimit passes, so
// that a client that never stops cannot hold a test for ever).
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace probetest {

enum class Reply { Answer, Silent, Flood };

class ProbeServer {
public:
    // A flood sends line in blocks as fast as the client takes them, or, with a pause
    // between lines, one line per pause.
    explicit ProbeServer(std::string response, Reply how = Reply::Answer, std::string line = "X-Pad: a\r\n",
                         std::chrono::milliseconds between = std::chrono::milliseconds(0))
        : answer(std::move(response))
        , reply(how)
        , floodLine(std::move(line))
        , pause(between)
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 && listen(listener, 8) == 0)
            port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    ~ProbeServer()
    {
        stop = true;
        worker.join();
        close(listener);
    }
    ProbeServer(const ProbeServer&) = delete;
    ProbeServer& operator=(const ProbeServer&) = delete;

    quint16 Port() const { return quint16(port); }
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(mutex);
        return requests;
    }

private:
    static constexpr int kPollMs = 20;
    static constexpr size_t kHeadCap = 65536;
    static constexpr std::chrono::seconds kFloodLimit{30};

    bool Readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, kPollMs) > 0;
    }

    void Serve()
    {
        while (!stop) {
            if (!Readable(listener))
                continue;
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                Answer(client);
        }
    }

    void Answer(int client)
    {
        std::string head;
        char buffer[4096];
        while (!stop && head.find("\r\n\r\n") == std::string::npos && head.size() < kHeadCap) {
            if (!Readable(client))
                continue;
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            head.append(buffer, size_t(n));
        }
        {
            std::lock_guard lock(mutex);
            requests.push_back(head);
        }
        while (reply == Reply::Silent && !stop)
            Readable(client);
        if (reply != Reply::Silent)
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        if (reply == Reply::Flood)
            Flood(client);
        close(client);
    }

    // Keeps the client's receive queue full: sends block while it is, and fail once the
    // client has closed.
    void Flood(int client)
    {
        std::string block = floodLine;
        while (pause.count() == 0 && block.size() < 16384)
            block += floodLine;
        const auto end = std::chrono::steady_clock::now() + kFloodLimit;
        while (!stop && std::chrono::steady_clock::now() < end) {
            pollfd p{client, POLLOUT, 0};
            if (poll(&p, 1, kPollMs) <= 0)
                continue;
            if (p.revents & (POLLERR | POLLHUP))
                break;
            if (send(client, block.data(), block.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN
                && errno != EWOULDBLOCK)
                break;
            std::this_thread::sleep_for(pause);
        }
    }

    std::string answer;
    Reply reply;
    std::string floodLine;
    std::chrono::milliseconds pause;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<std::string> requests;
    std::thread worker;
};

}  // namespace probetest
