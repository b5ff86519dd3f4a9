#include "audio/redirect_probe.h"

#include "audio/playback.h"
#include "platform/io/tcp_client.h"

#include <QUrl>

#include <optional>

quint16 RedirectProbePortInUse = RedirectProbePort;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const QString HttpScheme = QStringLiteral("http://");
const QByteArray LocationName = "location: ";
const QByteArray RedirectStatus = "302";
constexpr int StatusLength = 3;

// A control character would let the URL add lines of its own to the request; a
// character beyond one byte cannot be sent as the one-byte text the request is.
bool SendableInRequest(const QString& url)
{
    for (const QChar c : url) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u > 0xFF)
            return false;
    }
    return true;
}

milliseconds Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    return left > milliseconds(0) ? left : milliseconds(0);
}

// "HTTP/1.1 302 Found" -> "302"; nothing for a line that does not begin with "HTTP/".
QByteArray StatusOf(const QByteArray& line)
{
    if (!line.startsWith("HTTP/"))
        return QByteArray();
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? QByteArray() : line.mid(blank + 1, StatusLength);
}

bool Passed(Clock::time_point deadline)
{
    return Clock::now() >= deadline;
}

// The location header's value among the header lines, read up to the empty line or the
// end of the stream; nothing when the deadline or the head's cap comes first. Lines
// already buffered are handed out without waiting, so the deadline is tested here on
// every line, not only while waiting for more.
std::optional<QString> ReadLocation(io::TcpClient& tcp, Clock::time_point deadline, qsizetype headBytes)
{
    QString location;
    QByteArray line;
    for (;;) {
        if (Passed(deadline))
            return std::nullopt;
        const io::TcpStatus status = tcp.ReadLine(line, Remaining(deadline), RedirectLineCap);
        if (status == io::TcpStatus::Closed)
            return location;
        if (status != io::TcpStatus::Ok)
            return std::nullopt;
        if (line.isEmpty())
            return location;
        headBytes += line.size() + 1;
        if (headBytes > RedirectHeadCap)
            return std::nullopt;
        const qsizetype end = line.indexOf(": ");
        if (end < 0)
            continue;
        const qsizetype nameLength = end + 2;
        if (line.left(nameLength).toLower() == LocationName)
            location = QString::fromLatin1(line.mid(nameLength));
    }
}

// A relative location ("/live", "//host:8000/live", "live.mp3") names its target from the
// URL that was asked for, as in every HTTP client. Any other text is taken as it stands:
// an absolute URL keeps its spelling, and an empty or unparsable one fails at the open.
QString ResolvedLocation(const QString& probed, const QString& location)
{
    const QUrl reference(location);
    const QUrl base(probed);
    if (location.isEmpty() || !reference.isValid() || !reference.isRelative() || base.isRelative())
        return location;
    return base.resolved(reference).toString();
}

}  // namespace

RedirectRequest BuildRedirectRequest(const QString& url)
{
    if (url.isEmpty() || !SendableInRequest(url))
        return {};
    QString rest = url.startsWith(HttpScheme) ? url.mid(HttpScheme.size()) : url;
    const qsizetype slash = rest.indexOf('/');
    const QString host = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
    const QString text = "GET " + path
        + " HTTP/1.1\r\n"
          "Host: "
        + host
        + "\r\n"
          "User-Agent: Velmora\r\n"
          "Accept: */*\r\n"
          "\r\n";
    return {host, text.toLatin1()};
}

int ResolveStreamRedirect(const QString& url, quint16 port)
{
    const RedirectRequest request = BuildRedirectRequest(url);
    if (request.bytes.isEmpty() || request.host.isEmpty())
        return 0;
    const Clock::time_point deadline = Clock::now() + RedirectTotalLimit;
    // The whole host text is looked up: "host:8000" is no host name, and nothing is sent.
    io::TcpClient tcp;
    if (tcp.Connect(request.host, port, RedirectConnectLimit, io::AddressFamily::IPv4Only) != io::TcpStatus::Ok)
        return 0;
    if (tcp.Send(request.bytes, Remaining(deadline)) != io::TcpStatus::Ok)
        return 0;
    QByteArray statusLine;
    if (tcp.ReadLine(statusLine, Remaining(deadline), RedirectLineCap) != io::TcpStatus::Ok)
        return 0;
    const QByteArray status = StatusOf(statusLine);
    const std::optional<QString> location = ReadLocation(tcp, deadline, statusLine.size() + 1);
    // Only "302" is followed; the body is never read.
    if (status != RedirectStatus || !location)
        return 0;
    CurrentStreamUrl = ResolvedLocation(url, *location);
    return 1;
}
