// The redirect probe against a local answerer: the exact request, which answers
// replace the stream URL, what is never sent, and the bound on a silent server.
#include "audio/playback.h"
#include "audio/redirect_probe.h"
#include "support/probe_server.h"
#include "support/server_process.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using probetest::ProbeServer;
using Clock = std::chrono::steady_clock;

const QString Unchanged = QStringLiteral("unchanged");

// Probes url against a server giving answer; returns the result, CurrentStreamUrl after
// it and the requests the server saw.
struct Probe {
    int result;
    QString streamUrl;
    std::vector<std::string> requests;
};

Probe ProbeWith(const std::string& answer, const QString& url, bool portInHost = false)
{
    ProbeServer server(answer);
    CurrentStreamUrl = Unchanged;
    const QString probed
        = portInHost ? QString(url).replace("HOSTPORT", "127.0.0.1:" + QString::number(server.Port())) : url;
    const int result = ResolveStreamRedirect(probed, server.Port());
    return {result, CurrentStreamUrl, server.Requests()};
}

TEST(RedirectProbe, SendsTheExactRequestToTheWholeHostText)
{
    const Probe p = ProbeWith("HTTP/1.1 200 OK\r\n\r\n", "http://127.0.0.1/live/a.mp3");
    ASSERT_EQ(p.requests.size(), 1u);
    EXPECT_EQ(p.requests[0],
              "GET /live/a.mp3 HTTP/1.1\r\n"
              "Host: 127.0.0.1\r\n"
              "User-Agent: Velmora\r\n"
              "Accept: */*\r\n"
              "\r\n");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.streamUrl, Unchanged);
}

TEST(RedirectProbe, UrlWithoutPathAsksForTheRoot)
{
    const Probe p = ProbeWith("HTTP/1.1 200 OK\r\n\r\n", "http://127.0.0.1");
    ASSERT_EQ(p.requests.size(), 1u);
    EXPECT_EQ(p.requests[0].substr(0, p.requests[0].find("\r\n")), "GET / HTTP/1.1");
}

TEST(RedirectProbe, UrlsWhoseHostTextIsNoHostNameSendNothing)
{
    // A port after the host, a scheme in capitals and the secure scheme all leave a host
    // text that does not resolve; control characters are refused before any connect.
    const struct {
        const char* url;
    } cases[] = {
        {"http://HOSTPORT/live"},   {"HTTP://127.0.0.1/live"},
        {"https://127.0.0.1/live"}, {"http://127.0.0.1/live\r\nX-Injected: 1"},
        {"http://127.0.0.1/a\tb"},  {""},
    };
    for (const auto& c : cases) {
        const Probe p = ProbeWith("HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n\r\n", c.url, true);
        EXPECT_TRUE(p.requests.empty()) << c.url;
        EXPECT_EQ(p.result, 0) << c.url;
        EXPECT_EQ(p.streamUrl, Unchanged) << c.url;
    }
}

TEST(RedirectProbe, OnlyA302AnswerReplacesTheStreamUrl)
{
    const struct {
        const char* answer;
        int result;
        const char* streamUrl;
    } cases[] = {
        {"HTTP/1.1 302 Found\r\nLocation: http://b.example/x\r\n\r\nbody", 1, "http://b.example/x"},
        // The header's name is compared in lower case; the value is taken as it stands.
        {"HTTP/1.0 302 Moved\r\nServer: s\r\nLOCATION:  http://c.example/y \r\n\r\n", 1, " http://c.example/y "},
        {"HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", 1, ""},
        {"HTTP/1.1 302 Found\r\nLocation: http://first/\r\nLocation: http://last/\r\n\r\n", 1, "http://last/"},
        {"HTTP/1.1 302 Found\r\nLocation:http://no-blank/\r\n\r\n", 1, ""},
        {"HTTP/1.1 302 Found\r\nLocation: http://cut-off/", 1, "http://cut-off/"},
        {"HTTP/1.1 301 Moved Permanently\r\nLocation: http://d.example/\r\n\r\n", 0, "unchanged"},
        {"HTTP/1.1 303 See Other\r\nLocation: http://d.example/\r\n\r\n", 0, "unchanged"},
        {"HTTP/1.1 307 Temporary Redirect\r\nLocation: http://d.example/\r\n\r\n", 0, "unchanged"},
        {"HTTP/1.1 404 Not Found\r\n\r\n", 0, "unchanged"},
        {"ICY 302 Found\r\nLocation: http://e.example/\r\n\r\n", 0, "unchanged"},
        {"", 0, "unchanged"},
    };
    for (const auto& c : cases) {
        const Probe p = ProbeWith(c.answer, "http://127.0.0.1/stream");
        EXPECT_EQ(p.result, c.result) << c.answer;
        EXPECT_EQ(p.streamUrl, QString::fromLatin1(c.streamUrl)) << c.answer;
    }
}

TEST(RedirectProbe, RelativeLocationNamesItsTargetFromTheProbedUrl)
{
    const struct {
        const char* location;
        const char* streamUrl;
    } cases[] = {
        {"/other.mp3", "http://127.0.0.1/other.mp3"},
        {"other.mp3", "http://127.0.0.1/live/other.mp3"},
        {"../up", "http://127.0.0.1/up"},
        {"//127.0.0.1:8000/mount", "http://127.0.0.1:8000/mount"},
        {"?sid=2", "http://127.0.0.1/live/a.mp3?sid=2"},
        // An absolute location is taken as it stands, in its own spelling.
        {"HTTP://Other.Example:8000/Live", "HTTP://Other.Example:8000/Live"},
        {"file:///etc/passwd", "file:///etc/passwd"},
    };
    for (const auto& c : cases) {
        const Probe p = ProbeWith(std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.location + "\r\n\r\n",
                                  "http://127.0.0.1/live/a.mp3");
        EXPECT_EQ(p.result, 1) << c.location;
        EXPECT_EQ(p.streamUrl, QString::fromLatin1(c.streamUrl)) << c.location;
    }
}

TEST(RedirectProbe, OverlongStatusLineEndsTheProbeWithoutARedirect)
{
    const std::string answer
        = "HTTP/1.1 302 " + std::string(RedirectLineCap * 2, 'x') + "\r\nLocation: http://f/\r\n\r\n";
    const Probe p = ProbeWith(answer, "http://127.0.0.1/stream");
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.streamUrl, Unchanged);
}

TEST(RedirectProbe, SilentServerHoldsTheProbeOnlyForItsBound)
{
    ProbeServer silent("", probetest::Reply::Silent);
    CurrentStreamUrl = Unchanged;
    const auto start = Clock::now();
    EXPECT_EQ(ResolveStreamRedirect("http://127.0.0.1/stream", silent.Port()), 0);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    EXPECT_GE(waited, RedirectTotalLimit - std::chrono::milliseconds(100));
    EXPECT_LT(waited, RedirectTotalLimit + std::chrono::milliseconds(1000));
    EXPECT_EQ(CurrentStreamUrl, Unchanged);
}

TEST(RedirectProbe, HeadersWithoutEndCannotHoldTheProbe)
{
    // Short header lines for ever: as fast as the socket takes them (the cap on the
    // head's bytes ends the probe) and one every few milliseconds (its deadline does).
    const struct {
        const char* name;
        std::chrono::milliseconds pause;
    } cases[] = {
        {"flood", std::chrono::milliseconds(0)},
        {"trickle", std::chrono::milliseconds(2)},
    };
    for (const auto& c : cases) {
        ProbeServer server("HTTP/1.1 302 Found\r\n", probetest::Reply::Flood, "X-Pad: a\r\n", c.pause);
        CurrentStreamUrl = Unchanged;
        const auto start = Clock::now();
        EXPECT_EQ(ResolveStreamRedirect("http://127.0.0.1/stream", server.Port()), 0) << c.name;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        EXPECT_LT(waited, RedirectTotalLimit + std::chrono::milliseconds(3000)) << c.name;
        EXPECT_EQ(CurrentStreamUrl, Unchanged) << c.name;
    }
}

TEST(RedirectProbe, RefusedConnectionLeavesTheUrlAlone)
{
    const testsupport::RefusingPort refusing;
    CurrentStreamUrl = Unchanged;
    EXPECT_EQ(ResolveStreamRedirect("http://127.0.0.1/stream", quint16(refusing.Port())), 0);
    EXPECT_EQ(CurrentStreamUrl, Unchanged);
}

}  // namespace
