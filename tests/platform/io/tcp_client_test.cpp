/*
 * Tests io::TcpClient against a LoopbackServer that accepts one connection on the loopback address
 * in a background thread and runs a per-test script on the accepted socket. Each test builds the
 * server first so its port is known, then drives the client through Connect, Send, ReadLine,
 * ReadAll and Close and checks the TcpStatus each call returns. Scripts that must keep the
 * connection open loop on an atomic flag, and the test sets that flag after the client call so the
 * server thread can end before the destructor joins it. Timing checks wrap a call in Elapsed to
 * bound how long it blocks.
 */
#include "platform/io/tcp_client.h"
#include "support/elapsed.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace std::chrono_literals;
using io::TcpStatus;

namespace {

// A one-connection server on loopback: accepts once and runs `script` on the
// accepted socket, then closes it.
class LoopbackServer {
public:
    // The address is zeroed, so its port is 0 and the kernel picks a free one. If bind or listen
    // fails, the constructor returns early with port_ still 0 and no thread, which
    // ReachesAnIpv6Listener uses to detect a host without IPv6 loopback.
    explicit LoopbackServer(const std::function<void(int)>& script, int family = AF_INET, int backlog = 4)
    {
        listener_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_storage address{};
        socklen_t length = 0;
        if (family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            length = sizeof *v6;
        } else {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *v4;
        }
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, backlog) != 0)
            return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // getsockname reads back the port the kernel chose, and ntohs turns it from network to
        // host byte order.
        port_ = ntohs(family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                         : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        // With a null script nobody ever calls accept, so connections stay queued in the backlog;
        // ConnectTimesOutWhenTheServerNeverAccepts relies on this.
        if (script) {
            // The lambda copies script so it outlives the constructor's reference argument, and it
            // captures this to reach listener_.
            thread_ = std::thread([this, script] {
                // This blocks until a client connects or the destructor shuts the listener down;
                // in the second case the result is negative and the script is skipped.
                const int peer = ::accept(listener_, nullptr, nullptr);
                if (peer >= 0) {
                    script(peer);
                    ::close(peer);
                }
            });
        }
    }
    // Order matters: shutdown must precede join, or a thread still blocked in accept would keep
    // join waiting forever, and close comes last so the thread never touches a closed descriptor.
    ~LoopbackServer()
    {
        ::shutdown(listener_, SHUT_RDWR);  // wakes a pending accept
        if (thread_.joinable())
            thread_.join();
        ::close(listener_);
    }
    quint16 port() const { return port_; }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
};

// One send call; MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising
// SIGPIPE in the test process.
void SendText(int fd, const std::string& text)
{
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Reading one byte at a time consumes nothing past the blank line that ends the headers. The loop
// stops at the first "\r\n\r\n" or when recv reports close or error, returning whatever arrived.
std::string ReceiveUntilBlankLine(int fd)
{
    std::string request;
    char c = 0;
    while (request.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1)
        request += c;
    return request;
}

using testsupport::Elapsed;

// ReadLine returns each header line without its CRLF, and "" for the blank line. ReadAll then
// returns the rest verbatim up to the close, so the CRLF inside the body stays.
TEST(TcpClient, RequestAndAnswerLineByLineThenTheBody)
{
    std::string request;
    LoopbackServer server([&request](int fd) {
        request = ReceiveUntilBlankLine(fd);
        SendText(fd, "HTTP/1.1 302 Found\r\nLocation: http://b/x\r\n\r\nbody\r\nbytes");
    });
    io::TcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    ASSERT_EQ(client.Send("GET / HTTP/1.1\r\nHost: h\r\n\r\n", 2s), TcpStatus::Ok);
    QByteArray line;
    ASSERT_EQ(client.ReadLine(line, 2s, 1024), TcpStatus::Ok);
    EXPECT_EQ(line, "HTTP/1.1 302 Found");
    ASSERT_EQ(client.ReadLine(line, 2s, 1024), TcpStatus::Ok);
    EXPECT_EQ(line, "Location: http://b/x");
    ASSERT_EQ(client.ReadLine(line, 2s, 1024), TcpStatus::Ok);
    EXPECT_EQ(line, "");
    QByteArray body;
    EXPECT_EQ(client.ReadAll(body, 2s, 1000), TcpStatus::Ok);
    EXPECT_EQ(body, "body\r\nbytes");
    EXPECT_EQ(request, "GET / HTTP/1.1\r\nHost: h\r\n\r\n");
}

// "one\ntw\ro" shows that a lone LF ends a line, a CR inside a line is dropped, and an
// unterminated last line still comes back Ok before Closed; reads after the end keep returning
// Closed.
TEST(TcpClient, ALastLineCutOffByTheCloseStillCounts)
{
    LoopbackServer server([](int fd) { SendText(fd, "one\ntw\ro"); });
    io::TcpClient client;
    // With IPv4Only, "localhost" must resolve to the IPv4 loopback where the server listens.
    ASSERT_EQ(client.Connect("localhost", server.port(), 2s, io::AddressFamily::IPv4Only), TcpStatus::Ok);
    QByteArray line;
    EXPECT_EQ(client.ReadLine(line, 2s, 100), TcpStatus::Ok);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(client.ReadLine(line, 2s, 100), TcpStatus::Ok);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(client.ReadLine(line, 2s, 100), TcpStatus::Closed);
    EXPECT_EQ(client.ReadLine(line, 2s, 100), TcpStatus::Closed);
}

TEST(TcpClient, ASilentServerTimesOutInsteadOfHanging)
{
    std::atomic<bool> done{false};
    // The server accepts but never writes and holds the socket open until done, so no read can end
    // with Closed.
    LoopbackServer server([&done](int) {
        while (!done)
            std::this_thread::sleep_for(10ms);
    });
    io::TcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    QByteArray line;
    const auto lineWait = Elapsed([&] { EXPECT_EQ(client.ReadLine(line, 300ms, 100), TcpStatus::TimedOut); });
    QByteArray data;
    const auto allWait = Elapsed([&] { EXPECT_EQ(client.ReadAll(data, 200ms, 100), TcpStatus::TimedOut); });
    done = true;
    // The lower bound shows ReadLine waited its whole 300 ms rather than giving up early; the
    // upper bounds leave slack for a loaded machine.
    EXPECT_GE(lineWait, 290ms);
    EXPECT_LT(lineWait, 1500ms);
    EXPECT_LT(allWait, 1500ms);
}

TEST(TcpClient, ADrippingServerCannotStretchTheLineTimeOut)
{
    std::atomic<bool> done{false};
    // One byte every 20 ms keeps data arriving, so a timeout restarted by each arrival would never
    // fire. In 300 ms only about 15 bytes come, far below the 10000-byte limit, so LineTooLong
    // cannot end the read first.
    LoopbackServer server([&done](int fd) {
        while (!done) {
            SendText(fd, "x");
            std::this_thread::sleep_for(20ms);
        }
    });
    io::TcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    QByteArray line;
    const auto wait = Elapsed([&] { EXPECT_EQ(client.ReadLine(line, 300ms, 10000), TcpStatus::TimedOut); });
    done = true;
    EXPECT_LT(wait, 1500ms);
}

TEST(TcpClient, AFloodingServerCannotOutrunTheReadTimeOut)
{
    // While data stays queued, a wait for more never times out by itself: the deadline
    // must end the read even when the socket is always ready.
    std::atomic<bool> done{false};
    LoopbackServer server([&done](int fd) {
        const std::string block(64 * 1024, 'x');
        // The loop sends 64 KiB blocks until done is set or send fails.
        while (!done && ::send(fd, block.data(), block.size(), MSG_NOSIGNAL) > 0) { }
    });
    io::TcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    QByteArray data;
    // A limit of 1 GiB keeps TooLarge out of reach, so only the 50 ms deadline can end the read.
    const auto wait = Elapsed([&] { EXPECT_EQ(client.ReadAll(data, 50ms, qint64(1) << 30), TcpStatus::TimedOut); });
    done = true;
    // The server thread may be blocked in send on full buffers; closing the client makes that send
    // fail, so the loop exits and the destructor's join can return.
    client.Close();
    EXPECT_LT(wait, 1000ms);
}

TEST(TcpClient, ConnectTimesOutWhenTheServerNeverAccepts)
{
    // With a backlog of 0 and a first connection filling the queue, the
    // kernel drops further handshakes: the next connect can only time out.
    LoopbackServer server(nullptr, AF_INET, 0);
    // The filler takes the only queue slot and stays connected until the test ends.
    io::TcpClient filler;
    ASSERT_EQ(filler.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    io::TcpClient client;
    const auto wait
        = Elapsed([&] { EXPECT_EQ(client.Connect("127.0.0.1", server.port(), 300ms), TcpStatus::TimedOut); });
    EXPECT_GE(wait, 290ms);
    EXPECT_LT(wait, 1500ms);
    EXPECT_FALSE(client.IsConnected());
}

TEST(TcpClient, FailuresToReachAServerAreResults)
{
    // A reachable address that refuses gives ConnectFailed, while the host texts below never yield
    // an address and give ResolveFailed.
    const testsupport::RefusingPort refusing;
    io::TcpClient client;
    EXPECT_EQ(client.Connect("127.0.0.1", quint16(refusing.Port()), 2s), TcpStatus::ConnectFailed);
    // A host text holding a port or a scheme is no host name.
    EXPECT_EQ(client.Connect("127.0.0.1:8000", 80, 2s), TcpStatus::ResolveFailed);
    EXPECT_EQ(client.Connect("HTTP://127.0.0.1", 80, 2s), TcpStatus::ResolveFailed);
    EXPECT_EQ(client.Connect("", 80, 2s), TcpStatus::ResolveFailed);
    // Port 0 and an IPv6 literal under IPv4Only are also refused before any connection attempt.
    EXPECT_EQ(client.Connect("127.0.0.1", 0, 2s), TcpStatus::ResolveFailed);
    EXPECT_EQ(client.Connect("::1", 80, 2s, io::AddressFamily::IPv4Only), TcpStatus::ResolveFailed);
    QByteArray data;
    // Every Connect above failed, so the client holds no connection and each I/O call reports
    // NotConnected.
    EXPECT_EQ(client.Send("x", 1s), TcpStatus::NotConnected);
    EXPECT_EQ(client.ReadLine(data, 1s, 10), TcpStatus::NotConnected);
    EXPECT_EQ(client.ReadAll(data, 1s, 10), TcpStatus::NotConnected);
}

TEST(TcpClient, ReachesAnIpv6Listener)
{
    LoopbackServer server([](int fd) { SendText(fd, "ICY 200 OK\r\n"); }, AF_INET6);
    // Port 0 means the constructor's bind or listen failed.
    if (server.port() == 0)
        GTEST_SKIP() << "no IPv6 loopback here";
    io::TcpClient client;
    ASSERT_EQ(client.Connect("::1", server.port(), 2s), TcpStatus::Ok);
    QByteArray line;
    EXPECT_EQ(client.ReadLine(line, 2s, 100), TcpStatus::Ok);
    EXPECT_EQ(line, "ICY 200 OK");
}

TEST(TcpClient, LimitsOnLineLengthAndBodySize)
{
    // Built by appending: GCC 12 takes the temporaries of a chain of "+" for a
    // 32-byte buffer overrun (-Warray-bounds) once libstdc++ comes precompiled.
    std::string text(5000, 'a');
    // The first line is 5000 bytes, over the 4096 limit, so ReadLine gives LineTooLong before ever
    // reaching the newline.
    text.append("\n").append(3000, 'b');
    LoopbackServer server([text](int fd) { SendText(fd, text); });
    io::TcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    QByteArray data;
    EXPECT_EQ(client.ReadLine(data, 2s, 4096), TcpStatus::LineTooLong);
    // Close lets the same client connect again to the second server.
    client.Close();

    LoopbackServer second([](int fd) { SendText(fd, std::string(3000, 'b')); });
    ASSERT_EQ(client.Connect("127.0.0.1", second.port(), 2s), TcpStatus::Ok);
    // 3000 bytes against a limit of 2999 give TooLarge, and data still holds the first 2999 bytes.
    EXPECT_EQ(client.ReadAll(data, 2s, 2999), TcpStatus::TooLarge);
    EXPECT_EQ(data.size(), 2999);
}

TEST(TcpClient, SendingToAClosedPeerIsAnErrorNotASignal)
{
    LoopbackServer server([](int) {});
    io::TcpClient client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port(), 2s), TcpStatus::Ok);
    QByteArray data;
    // ReadAll returning Ok with the peer's script doing nothing confirms the close has arrived
    // before sending.
    ASSERT_EQ(client.ReadAll(data, 2s, 10), TcpStatus::Ok);  // the peer has closed
    const QByteArray block(64 * 1024, 'z');
    TcpStatus status = TcpStatus::Ok;
    // Early blocks can still land in the kernel's buffers, so up to 50 are sent until one fails.
    // The test finishing at all shows no SIGPIPE reached the process.
    for (int i = 0; i < 50 && status == TcpStatus::Ok; ++i)
        status = client.Send(block, 1s);
    EXPECT_EQ(status, TcpStatus::Failed);
}

}  // namespace
