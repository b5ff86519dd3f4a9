/*
 * Gives blocking-style TCP calls on top of non-blocking sockets. Each public call turns its
 * time-out into one steady-clock deadline, and every wait goes through WaitFor, which polls in
 * slices and serves the wait hook between them. Connect resolves the name through LookUpHost, then
 * hands each address to ConnectOne until one connects or a wait ends the attempt. Received bytes
 * collect in buffer_, where consumed_ marks how far ReadLine and ReadAll have taken them and
 * peerClosed_ records the end of the stream. Fill compacts the consumed prefix before each read,
 * and Close resets all of this state.
 */
#include "platform/io/tcp_client.h"

#include "platform/io/host_lookup.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace io {
namespace {

using Clock = std::chrono::steady_clock;
// Each Fill asks recv for at most this many bytes; the buffer grows by this much for the call and
// then shrinks back to what actually came.
constexpr qsizetype kReceiveChunk = 16 * 1024;

int RemainingMs(Clock::time_point deadline)
{
    // Rounding up keeps a deadline 0.4 ms away a 1 ms wait instead of a zero poll; the clamp turns
    // a passed deadline into 0 and a huge one into the largest int, since poll takes int
    // milliseconds.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

// Lies outside the -1, 0 and 1 that WaitFor otherwise returns, so callers can tell a cancel apart
// from a poll result.
constexpr int WaitCancelled = -2;

TcpStatus WaitFailure(int ready)
{
    // Maps a non-positive WaitFor result to a status: 0 is TimedOut, WaitCancelled is Cancelled,
    // and -1 is Failed.
    return ready == 0 ? TcpStatus::TimedOut : ready == WaitCancelled ? TcpStatus::Cancelled : TcpStatus::Failed;
}

}  // namespace

QString TcpStatusText(TcpStatus status)
{
    switch (status) {
    case TcpStatus::Ok:
        return QStringLiteral("OK");
    case TcpStatus::NotConnected:
        return QStringLiteral("Not connected");
    case TcpStatus::ResolveFailed:
        return QStringLiteral("Could not resolve the host name");
    case TcpStatus::ConnectFailed:
        return QStringLiteral("Could not connect to the server");
    case TcpStatus::TimedOut:
        return QStringLiteral("The server did not answer in time");
    case TcpStatus::Closed:
        return QStringLiteral("The server closed the connection");
    case TcpStatus::LineTooLong:
        return QStringLiteral("The server sent a line that is too long");
    case TcpStatus::TooLarge:
        return QStringLiteral("The server sent too much data");
    case TcpStatus::Failed:
        return QStringLiteral("Network error");
    case TcpStatus::Cancelled:
        return QStringLiteral("Cancelled");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("Network error");
}

// Waits for `events` on fd until the deadline, serving the hook between slices.
int TcpClient::WaitFor(int fd, short events, Clock::time_point deadline)
{
    // Each pass serves the hook when a slice is due, then polls for at most one slice; with 100 ms
    // left and a 25 ms slice the wait takes about four passes, so the hook runs between them.
    for (;;) {
        if (!serving_.ServeWhenDue())
            return WaitCancelled;
        const auto left = std::chrono::milliseconds(RemainingMs(deadline));
        pollfd entry{fd, events, 0};
        // Slice caps the poll at the hook's slice when a hook is set, and otherwise allows the
        // whole remainder.
        const int ready = ::poll(&entry, 1, static_cast<int>(serving_.Slice(left).count()));
        // A signal that interrupts poll only retries, with the time left worked out again.
        if (ready < 0 && errno == EINTR)
            continue;
        // Any reported event counts as ready, error and hang-up included; the caller learns the
        // outcome from its next socket call, as ConnectOne does through SO_ERROR.
        if (ready != 0)
            return ready > 0 ? 1 : -1;
        // A poll that used up its slice before the deadline goes round again.
        if (Clock::now() >= deadline)
            return 0;
    }
}

// One non-blocking connect attempt: the socket, or -1 with the reason in `failure`.
int TcpClient::ConnectOne(const addrinfo& address, Clock::time_point deadline, TcpStatus& failure)
{
    // ConnectFailed is the default; only a wait that timed out, was cancelled or failed replaces
    // it, and that replacement is what makes Connect stop trying further addresses.
    failure = TcpStatus::ConnectFailed;
    // Non-blocking, so that connect returns at once and its wait can be bounded and can serve the
    // hook; CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return fd;
    // EINPROGRESS means the connection is under way: the socket turns writable when it finishes,
    // and SO_ERROR tells whether it succeeded. Any other errno, such as an immediate refusal, goes
    // straight to close.
    if (errno == EINPROGRESS) {
        const int ready = WaitFor(fd, POLLOUT, deadline);
        int error = 0;
        socklen_t length = sizeof error;
        if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            return fd;
        // A socket that turned writable but carries an error keeps ConnectFailed, so Connect goes
        // on to the next address.
        if (ready <= 0)
            failure = WaitFailure(ready);
    }
    ::close(fd);
    return -1;
}

TcpClient::~TcpClient()
{
    Close();
}

void TcpClient::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    consumed_ = 0;
    peerClosed_ = false;
}

TcpStatus TcpClient::Connect(const QString& host, quint16 port, Duration timeout, AddressFamily family)
{
    // Closing first means a reconnect never leaks the old socket or leaves bytes from the old peer
    // unread.
    Close();
    const QByteArray name = host.toUtf8();
    // An embedded NUL would cut the name short for getaddrinfo; an empty name or port 0 fails
    // before any lookup is made.
    if (name.isEmpty() || name.contains('\0') || port == 0)
        return TcpStatus::ResolveFailed;
    // One deadline covers the lookup and every connect attempt together.
    const Clock::time_point deadline = Clock::now() + timeout;
    addrinfo hints{};
    // AF_UNSPEC lets the lookup return both IPv6 and IPv4 addresses.
    hints.ai_family = family == AddressFamily::IPv4Only ? AF_INET : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The service is the port number as text, so no service-name lookup is needed.
    hints.ai_flags = AI_NUMERICSERV;
    AddressList list;
    const auto lookupLimit = std::chrono::duration_cast<Duration>(deadline - Clock::now());
    switch (LookUpHost(name, QByteArray::number(port), hints, lookupLimit, list, hook_)) {
    case LookupStatus::Ok:
        break;
    case LookupStatus::Failed:
        return TcpStatus::ResolveFailed;
    case LookupStatus::TimedOut:
        return TcpStatus::TimedOut;
    case LookupStatus::Cancelled:
        return TcpStatus::Cancelled;
    }
    TcpStatus failure = TcpStatus::ConnectFailed;
    // Addresses are tried in the order the lookup returned them. A refusal moves on to the next
    // one; a time-out, a cancel or a wait error ends the loop, because the shared deadline or the
    // caller's wish is spent.
    for (const addrinfo* address = list.get(); address; address = address->ai_next) {
        fd_ = ConnectOne(*address, deadline, failure);
        if (fd_ >= 0)
            return TcpStatus::Ok;
        if (failure != TcpStatus::ConnectFailed)
            break;
    }
    // When every address refused, or the list was empty, this is ConnectFailed.
    return failure;
}

TcpStatus TcpClient::Send(QByteArrayView bytes, Duration timeout)
{
    if (fd_ < 0)
        return TcpStatus::NotConnected;
    const Clock::time_point deadline = Clock::now() + timeout;
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer an error return rather than SIGPIPE; a partial send
        // just advances `sent`, and the loop sends the rest.
        const ssize_t count = ::send(fd_, bytes.data() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (count > 0) {
            sent += count;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // The socket's send buffer is full, so the loop waits until it is writable again within
        // the same deadline.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int ready = WaitFor(fd_, POLLOUT, deadline);
            if (ready <= 0)
                return WaitFailure(ready);
            continue;
        }
        return TcpStatus::Failed;
    }
    return TcpStatus::Ok;
}

// Receives one block into the buffer; Ok also when the peer closed (then
// peerClosed_ is set and nothing was added).
TcpStatus TcpClient::Fill(Clock::time_point deadline)
{
    // Dropping the consumed prefix keeps buffer_ from growing over many ReadLine calls. ReadLine's
    // `searched` counts from consumed_, so it stays valid after the shift.
    if (consumed_ > 0) {
        buffer_.remove(0, consumed_);
        consumed_ = 0;
    }
    for (;;) {
        // poll with a time-out of 0 still reports ready while data is queued: a peer that
        // keeps sending would otherwise never let the deadline end a read.
        if (Clock::now() >= deadline)
            return TcpStatus::TimedOut;
        const int ready = WaitFor(fd_, POLLIN, deadline);
        if (ready <= 0)
            return WaitFailure(ready);
        const qsizetype before = buffer_.size();
        // The buffer grows, recv writes into the tail, and the resize below trims it to what
        // arrived; after an error that trim restores the old size.
        buffer_.resize(before + kReceiveChunk);
        const ssize_t count = ::recv(fd_, buffer_.data() + before, kReceiveChunk, 0);
        buffer_.resize(before + std::max<ssize_t>(count, 0));
        if (count > 0)
            return TcpStatus::Ok;
        // recv returning 0 is the peer's orderly close.
        if (count == 0) {
            peerClosed_ = true;
            return TcpStatus::Ok;
        }
        // EINTR and EAGAIN, which is a readiness report with nothing to read, go back to waiting;
        // any other error ends the read.
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return TcpStatus::Failed;
    }
}

TcpStatus TcpClient::ReadLine(QByteArray& line, Duration timeout, qsizetype maxLength)
{
    line.clear();
    if (fd_ < 0)
        return TcpStatus::NotConnected;
    const Clock::time_point deadline = Clock::now() + timeout;
    qsizetype searched = 0;  // unread bytes already known to hold no LF
    for (;;) {
        // The search starts past bytes already scanned, so a long line that arrives in many chunks
        // is not rescanned from its start each time.
        const qsizetype end = buffer_.indexOf('\n', consumed_ + searched);
        const qsizetype length = (end < 0 ? buffer_.size() : end) - consumed_;
        // The check runs before any LF is found. With maxLength 10 and 11 buffered bytes without a
        // LF, this returns LineTooLong at once, and consumed_ stays unchanged.
        if (length > maxLength)
            return TcpStatus::LineTooLong;
        if (end >= 0 || (peerClosed_ && length > 0)) {
            line = buffer_.mid(consumed_, length);
            // Every CR in the line is removed, not only one just before the LF.
            line.replace('\r', QByteArrayView());
            // When a LF ended the line, it is consumed as well.
            consumed_ += end < 0 ? length : length + 1;
            return TcpStatus::Ok;
        }
        // The peer has closed and no unread bytes remain.
        if (peerClosed_)
            return TcpStatus::Closed;
        searched = length;
        if (const TcpStatus status = Fill(deadline); status != TcpStatus::Ok)
            return status;
    }
}

TcpStatus TcpClient::ReadAll(QByteArray& data, Duration timeout, qint64 cap)
{
    data.clear();
    if (fd_ < 0)
        return TcpStatus::NotConnected;
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // The cap is checked on the buffered bytes before each Fill and after it; on TooLarge
        // `data` gets the first cap bytes, and the buffer is left as it is.
        if (buffer_.size() - consumed_ > cap) {
            data = buffer_.mid(consumed_, static_cast<qsizetype>(cap));
            return TcpStatus::TooLarge;
        }
        if (peerClosed_)
            break;
        // On failure `data` holds what has come so far, and the buffer keeps those bytes too.
        if (const TcpStatus status = Fill(deadline); status != TcpStatus::Ok) {
            data = buffer_.mid(consumed_);
            return status;
        }
    }
    // Everything is handed over, so the buffer empties; ReadLine bytes left from before are
    // included.
    data = buffer_.mid(consumed_);
    buffer_.clear();
    consumed_ = 0;
    return TcpStatus::Ok;
}

}  // namespace io
