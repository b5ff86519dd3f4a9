// A plain TCP client for short request/answer exchanges, each step bounded by
// a time-out, so a server that accepts and then stays silent cannot hold the
// caller for ever. Names resolve through getaddrinfo (IPv4 and IPv6) within the
// connect time-out (host_lookup.h); every address is tried in turn within what is
// left of it. Sending never raises SIGPIPE. A wait hook (wait_hook.h) lets every step
// serve the caller's events while it waits. Not thread-safe: one client belongs to one
// thread.
#pragma once

#include "platform/io/wait_hook.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <utility>

struct addrinfo;

namespace io {

enum class TcpStatus {
    Ok,
    NotConnected,
    ResolveFailed,  // the host name does not resolve
    ConnectFailed,  // refused or unreachable
    TimedOut,
    Closed,  // the peer closed before anything (more) came
    LineTooLong,
    TooLarge,   // more data than the caller's cap
    Failed,     // any other socket error
    Cancelled,  // the wait hook asked to stop
};

QString TcpStatusText(TcpStatus status);

enum class AddressFamily { Any, IPv4Only };

class TcpClient {
public:
    using Duration = std::chrono::milliseconds;

    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Served by every later step while it waits.
    void SetWaitHook(WaitHook hook) { hook_ = std::move(hook); }

    TcpStatus Connect(const QString& host, quint16 port, Duration timeout, AddressFamily family = AddressFamily::Any);
    void Close();
    bool IsConnected() const { return fd_ >= 0; }

    TcpStatus Send(QByteArrayView bytes, Duration timeout);
    // The bytes up to the next LF (not included), every CR dropped. A last
    // line cut off by the close still counts; after it comes Closed.
    // maxLength bounds the bytes before the LF.
    TcpStatus ReadLine(QByteArray& line, Duration timeout, qsizetype maxLength);
    // Everything up to the peer's close, bytes already buffered by ReadLine
    // first. On TimedOut or TooLarge `data` holds what came so far.
    TcpStatus ReadAll(QByteArray& data, Duration timeout, qint64 cap);

private:
    using Clock = std::chrono::steady_clock;
    TcpStatus Fill(Clock::time_point deadline);
    // 1 ready, 0 timed out, -1 error, WaitCancelled when the hook asked to stop.
    int WaitFor(int fd, short events, Clock::time_point deadline);
    int ConnectOne(const addrinfo& address, Clock::time_point deadline, TcpStatus& failure);

    int fd_ = -1;
    QByteArray buffer_;
    qsizetype consumed_ = 0;
    bool peerClosed_ = false;
    WaitHook hook_;
    WaitServing serving_{hook_};
};

}  // namespace io
