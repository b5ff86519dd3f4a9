#pragma once
// The redirect probe: before a stream URL is opened, a small HTTP/1.1 request of the
// program's own goes straight to port 80 of the URL's host (never through the proxy);
// a "302" answer replaces CurrentStreamUrl by its location, a relative one resolved
// against the URL that was probed.
//
// The probe blocks the GUI thread, so it is bounded: a few seconds in all for the name
// look-up, the connect and every read, a cap on each line it reads and one on the whole
// answer head. A head cut off by either bound gives no redirect.
#include <QString>

#include <chrono>

inline constexpr quint16 RedirectProbePort = 80;
// Port the probe connects to; tests point it at a server of their own.
extern quint16 RedirectProbePortInUse;

inline constexpr std::chrono::milliseconds RedirectConnectLimit{2000};
inline constexpr std::chrono::milliseconds RedirectTotalLimit{3000};
inline constexpr qsizetype RedirectLineCap = 8192;
inline constexpr qsizetype RedirectHeadCap = 64 * 1024;

// 1 when a "302" answer replaced CurrentStreamUrl, else 0.
int ResolveStreamRedirect(const QString& url, quint16 port = RedirectProbePortInUse);

// The request the probe sends for a URL, or nothing (empty) when it sends none before
// connecting: an empty URL, or one with characters that have no place in a request line.
struct RedirectRequest {
    QString host;
    QByteArray bytes;
};
RedirectRequest BuildRedirectRequest(const QString& url);
