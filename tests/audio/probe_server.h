/*
 * Serves HTTP requests on a loopback port chosen by the kernel, one client at a time, and records
 * each client's request head. The constructor binds to port 0 and reads back the assigned port. It
 * then starts a worker that polls the listener in 20 ms steps, accepts a client and reads until a
 * blank line, the 64 KiB cap, EOF or stop. The worker stores the head under the mutex, then sends
 * the canned answer or, when silent, holds the connection until stop. The destructor sets stop and
 * joins the worker before closing the listener.
 */
#pragma once
// A one-connection-at-a-time HTTP answerer on a free loopback port, for the redirect
// probe: it keeps what each client sent up to the end of its request head and answers
// with a canned text (or, when silent, with nothing until it is stopped).
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace probetest {

class ProbeServer {
public:
    // If bind, getsockname or listen fails, port stays 0 while the worker still starts.
    explicit ProbeServer(std::string answer, bool silent = false) : answer(std::move(answer)), silent(silent)
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const int on = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // sin_port is left zero so the kernel picks a free port, which getsockname then reports.
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 && listen(listener, 8) == 0)
            port = ntohs(address.sin_port);
        worker = std::thread([this] { Serve(); });
    }
    // Each wait is at most kPollMs, so the worker sees stop within about 20 ms; it is joined
    // before close so it never polls a closed descriptor.
    ~ProbeServer()
    {
        stop = true;
        worker.join();
        close(listener);
    }
    ProbeServer(const ProbeServer&) = delete;
    ProbeServer& operator=(const ProbeServer&) = delete;

    quint16 Port() const { return quint16(port); }
    // Returns a copy taken under the lock, so it can be called while the worker is still serving.
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(mutex);
        return requests;
    }

private:
    static constexpr int kPollMs = 20;
    static constexpr size_t kHeadCap = 65536;

    bool Readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        // The poll timeout bounds how long every loop waits before it rechecks stop.
        return poll(&p, 1, kPollMs) > 0;
    }

    void Serve()
    {
        while (!stop) {
            if (!Readable(listener))
                continue;
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            // Answer runs on this thread, so a second client waits in the backlog of 8 until the
            // first is closed.
            if (client >= 0)
                Answer(client);
        }
    }

    void Answer(int client)
    {
        std::string head;
        char buffer[4096];
        // The head is recorded even if incomplete, and it may hold bytes past the blank line that
        // arrived in the same recv.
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
        while (silent && !stop)
            Readable(client);
        if (!silent)
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(client);
    }

    std::string answer;
    bool silent;
    int listener = -1;
    int port = 0;
    // Atomic because the destructor writes it on another thread while the worker reads it.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<std::string> requests;
    std::thread worker;
};

}  // namespace probetest
