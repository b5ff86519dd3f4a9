// The one-shot download of the list archive and the version file: a plain HTTP/1.0 GET
// without proxy or redirects. Every step has a time-out and the body a size cap, so a
// silent server cannot hold the GUI thread for ever; the body goes to "<file>.part" and
// replaces the file only when it came whole. While it waits for the network, the window
// is painted and the window's close and the session's end are served.
#include "library/server_update.h"

#include "library/library_logging.h"
#include "library/shell_requests.h"
#include "platform/gui/event_queue.h"
#include "platform/io/atomic_file.h"
#include "platform/io/tcp_client.h"
#include "platform/io/wait_hook.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const QString HttpScheme = QStringLiteral("http://");
constexpr quint16 HttpPort = 80;
constexpr milliseconds ConnectLimit{10000};
constexpr qsizetype HeaderLineCap = 16384;
constexpr int DefaultTotalLimitMs = 30000;

struct HttpTarget {
    QString host;
    QString hostHeader;  // the host as the URL names it, with its port when it names one
    quint16 port = HttpPort;
    QString path;
    bool valid = false;
};

// A control character would add lines of its own to the request; a character beyond one
// byte cannot be sent as the one-byte text the request is.
bool SendableInRequest(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u <= 0x20 || u == 0x7F || u > 0xFF)
            return false;
    }
    return true;
}

// "http://host[:port]/path": the host up to the next "/", the path from there ("/" when
// none). An explicit port is honoured, so a station server may listen on any port.
HttpTarget ParseTarget(const QString& url)
{
    HttpTarget t;
    if (!url.startsWith(HttpScheme) || !SendableInRequest(url))
        return t;
    const QString rest = url.mid(HttpScheme.size());
    const qsizetype slash = rest.indexOf('/');
    QString authority = slash < 0 ? rest : rest.left(slash);
    t.path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
    t.hostHeader = authority;
    const qsizetype colon = authority.lastIndexOf(':');
    if (colon >= 0 && !authority.endsWith(']')) {
        bool ok = false;
        const uint port = authority.mid(colon + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return t;
        t.port = quint16(port);
        authority = authority.left(colon);
    }
    if (authority.startsWith('[') && authority.endsWith(']'))
        authority = authority.mid(1, authority.size() - 2);
    t.host = authority;
    t.valid = !t.host.isEmpty();
    return t;
}

milliseconds Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return left > milliseconds(0) ? left : milliseconds(0);
}

// The declared body length, or -1 when the answer gives none.
qint64 ContentLength(const QByteArray& line, qint64 known)
{
    static const QByteArray name = "content-length:";
    if (!line.toLower().startsWith(name))
        return known;
    bool ok = false;
    const qint64 length = line.mid(name.size()).trimmed().toLongLong(&ok);
    return ok && length >= 0 ? length : known;
}

// The headers up to the empty line (the status is not examined); false when the
// connection ended or stalled before they were complete.
bool SkipHeaders(io::TcpClient& tcp, Clock::time_point deadline, qint64& contentLength)
{
    QByteArray line;
    for (;;) {
        if (tcp.ReadLine(line, Remaining(deadline), HeaderLineCap) != io::TcpStatus::Ok)
            return false;
        if (line.isEmpty())
            return true;
        contentLength = ContentLength(line, contentLength);
    }
}

// The download's wait serves what the other waits of the program serve whatever they
// wait for: the window's close (the program has one window) and the session's end end
// the program at once, settings saved and nothing else changed. Qt's own events (paints)
// are handled; every other event of ours stays queued for the wait that comes next.
// False when the exit came back (only a test's exit does).
bool ServeWhileDownloading()
{
    gui::ProcessPendingSystemMessages();
    if (!gui::HasQueuedEvent(gui::EventKind::AppTerminate) && !gui::HasQueuedEvent(gui::EventKind::WindowClose))
        return true;
    Shell().exitApplication();
    return false;
}

// -1, the download's result, with its reason in the diagnostics.
int Failed(const QString& url, const char* step, const QString& reason)
{
    qCDebug(lcLibrary, "download of %s failed at %s: %s", qUtf8Printable(QUrl(url).toString(QUrl::RemoveUserInfo)),
            step, qUtf8Printable(reason));
    return -1;
}

}  // namespace

int DownloadToFileLimitMs = DefaultTotalLimitMs;

int DownloadToFile(const QString& url, const QString& file, qint64 bodyCap)
{
    const HttpTarget target = ParseTarget(url);
    if (!target.valid)
        return Failed(url, "the address", QStringLiteral("not an http:// URL that can be sent"));
    const Clock::time_point deadline = Clock::now() + milliseconds(DownloadToFileLimitMs);
    io::TcpClient tcp;
    tcp.SetWaitHook({ServeWhileDownloading, io::GuiWaitSlice});
    if (const io::TcpStatus status = tcp.Connect(target.host, target.port, std::min(ConnectLimit, Remaining(deadline)));
        status != io::TcpStatus::Ok)
        return Failed(url, "connect", io::TcpStatusText(status));
    const QByteArray request
        = "GET " + target.path.toLatin1() + " HTTP/1.0\r\nHost: " + target.hostHeader.toLatin1() + "\r\n\r\n";
    if (const io::TcpStatus status = tcp.Send(request, Remaining(deadline)); status != io::TcpStatus::Ok)
        return Failed(url, "the request", io::TcpStatusText(status));
    qint64 contentLength = -1;
    if (!SkipHeaders(tcp, deadline, contentLength))
        return Failed(url, "the answer's headers", QStringLiteral("cut off or too slow"));
    QByteArray body;
    if (const io::TcpStatus status = tcp.ReadAll(body, Remaining(deadline), bodyCap); status != io::TcpStatus::Ok)
        return Failed(url, "the body", io::TcpStatusText(status));
    // A body cut short of its declared length is a failed transfer, not an answer.
    if (contentLength >= 0 && body.size() < contentLength)
        return Failed(url, "the body", QStringLiteral("%1 of %2 bytes came").arg(body.size()).arg(contentLength));
    io::WriteFileAtomically(QDir::current().filePath(file), body);
    return 1;
}
