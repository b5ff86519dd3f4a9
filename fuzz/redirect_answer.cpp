// The redirect probe's answer: a loopback server of this process answers the probe's
// request with the input and closes; the probe takes a "302" location or nothing.
#include "fuzz_support.h"

#include "audio/playback.h"
#include "audio/redirect_probe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

int listener = -1;

quint16 Listen()
{
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener, 4) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    return ntohs(address.sin_port);
}

// Takes one connection, reads the request's head, sends the answer and closes.
void AnswerOnce(const QByteArray& answer)
{
    const int peer = accept(listener, nullptr, nullptr);
    if (peer < 0)
        return;
    QByteArray request;
    char buffer[1024];
    while (!request.contains("\r\n\r\n")) {
        const ssize_t got = read(peer, buffer, sizeof buffer);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    for (qsizetype sent = 0; sent < answer.size();) {
        const ssize_t put = send(peer, answer.constData() + sent, size_t(answer.size() - sent), MSG_NOSIGNAL);
        if (put <= 0)
            break;
        sent += put;
    }
    close(peer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const quint16 port = Listen();
    std::thread server(AnswerOnce, fuzz::Bytes(data, size));
    CurrentStreamUrl = QStringLiteral("http://127.0.0.1/stream");
    ResolveStreamRedirect(CurrentStreamUrl, port);
    server.join();
    return 0;
}
