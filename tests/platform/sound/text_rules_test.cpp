// The texts that come from outside or go out: error texts, stream URLs, the proxy
// text, the error table and the HTTP source's status codes.
#include "platform/sound/error_map.h"
#include "platform/sound/http_source.h"
#include "platform/sound/network_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using namespace sound;

TEST(SoundErrorText, SuccessUnknownAndEveryCodeHaveTheirOwnEnglishText)
{
    EXPECT_STREQ(ErrorText(Ok), "No errors.");
    // Codes above the known range and negative codes all fall back to the unknown text.
    for (int code : {96, 97, 1000, -1})
        EXPECT_STREQ(ErrorText(code), "Unknown error.") << code;
    std::set<std::string> texts;
    // The loop assumes the result codes run without gaps from ErrBadHandle to ErrRedirectLoop. A
    // failed set insert means two codes share a text.
    for (int code = ErrBadHandle; code <= ErrRedirectLoop; ++code) {
        const std::string text = ErrorText(code);
        EXPECT_NE(text, "Unknown error.") << code;
        EXPECT_TRUE(texts.insert(text).second) << "shared text: " << text;
    }
}

TEST(StreamUrl, AcceptsOnlyHttpAndHttpsWithAHost)
{
    struct Case {
        const char* url;
        bool accepted;
        const char* normalised;
    };
    // In these cases the scheme is lower-cased but the host keeps its case. Blanks and bytes above
    // 127 become %XX with upper-case hex, one per byte. A CR LF inside the URL causes it to be
    // refused, as do other schemes, a missing host and an empty text.
    const Case cases[] = {
        {"http://radio.example:8000/live", true, "http://radio.example:8000/live"},
        {"HTTPS://Radio.Example/a b", true, "https://Radio.Example/a%20b"},
        {"http://h/\xc3\xa4", true, "http://h/%C3%A4"},
        {"ftp://radio.example/live", false, ""},
        {"file:///etc/passwd", false, ""},
        {"rtsp://h/x", false, ""},
        {"http://", false, ""},
        {"http:///path", false, ""},
        {"httpx://h/", false, ""},
        {"http://h/x\r\nHost: evil", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        // The output text is checked only for accepted URLs. What a refused URL leaves in out is
        // not tested.
        EXPECT_EQ(NormaliseStreamUrl(c.url, out), c.accepted) << c.url;
        if (c.accepted) {
            EXPECT_EQ(out, c.normalised);
        }
    }
}

TEST(ProxyText, SplitsAtLastAtAndFirstColon)
{
    struct Case {
        const char* text;
        const char* uri;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"alice:s3cret@127.0.0.1:8888", "http://127.0.0.1:8888", "alice", "s3cret"},
        {"alice:pa:ss@w@rd@proxy.example:3128", "http://proxy.example:3128", "alice", "pa:ss@w@rd"},
        {"bob@proxy.example:3128", "http://proxy.example:3128", "bob", ""},
        {"proxy.example:3128", "http://proxy.example:3128", "", ""},
        {"u:p@[::1]:3128", "http://[::1]:3128", "u", "p"},
    };
    for (const Case& c : cases) {
        ProxySettings proxy;
        ASSERT_TRUE(ParseProxyText(c.text, proxy)) << c.text;
        EXPECT_EQ(proxy.uri, c.uri);
        EXPECT_EQ(proxy.user, c.user);
        EXPECT_EQ(proxy.password, c.password);
    }
}

TEST(ProxyText, RefusesAnythingButHostAndPort)
{
    // These are refused: a missing port, port 0 or above 65535, a blank or path in the host, a
    // scheme, an empty host, a port that is not all digits, and nothing after "@".
    for (const char* text :
         {"alice:pw@proxy.example", "u:p@proxy.example:0", "u:p@proxy.example:65536", "u:p@pro xy:80",
          "u:p@proxy:80/path", "u:p@http://proxy:80", "u:p@:80", "u:p@proxy:8a", "u:p@"}) {
        ProxySettings proxy;
        // Setting uri beforehand shows that a refused text leaves the settings untouched.
        proxy.uri = "unchanged";
        EXPECT_FALSE(ParseProxyText(text, proxy)) << text;
        EXPECT_EQ(proxy.uri, "unchanged");
    }
}

TEST(ErrorTable, NetworkFailuresGetTheirCause)
{
    // GStreamer's numbers: resource 3 not found, 5 open-read, 9 read, 11 seek, 15 not
    // authorised; stream 1 failed, 6 codec not found; flow -5 error, -4 not negotiated.
    struct Case {
        ErrorDomain domain;
        int code;
        unsigned int status;
        int flow;
        bool headers;
        bool proxy;
        Result expected;
    };
    // In the first rows, status 4 with a proxy set overrides code 5, and status 2 overrides code
    // 3. Otherwise code 3 becomes host-not-found before headers and HTTP-not-found after them.
    // Seek code 11 stays a lost connection even with status 503. Flow -5 is a timeout before
    // headers and a lost connection after them.
    const Case cases[] = {
        // The status the HTTP source attaches decides before the code (HttpStatus below)...
        {ErrorDomain::Resource, 5, 4, 0, false, true, ErrProxyConnect},
        {ErrorDomain::Resource, 15, 407, 0, true, true, ErrProxyAuth},
        {ErrorDomain::Resource, 3, 2, 0, true, false, ErrHostNotFound},
        // ...unless it says nothing, or the code names the failure itself.
        {ErrorDomain::Resource, 3, 0, 0, false, false, ErrHostNotFound},
        {ErrorDomain::Resource, 3, 0, 0, true, false, ErrHttpNotFound},
        {ErrorDomain::Resource, 5, 200, 0, true, false, ErrConnect},
        {ErrorDomain::Resource, 9, 0, 0, true, false, ErrConnectionLost},
        {ErrorDomain::Resource, 11, 200, 0, true, false, ErrConnectionLost},
        {ErrorDomain::Resource, 11, 503, 0, true, false, ErrConnectionLost},
        {ErrorDomain::Stream, 1, 0, -5, false, false, ErrTimeout},
        {ErrorDomain::Stream, 1, 0, -5, true, false, ErrConnectionLost},
        {ErrorDomain::Stream, 1, 0, -4, true, false, ErrFormat},
        {ErrorDomain::Stream, 6, 0, 0, true, false, ErrFormat},
        {ErrorDomain::Core, 12, 0, 0, true, false, ErrMissingPlugin},
        {ErrorDomain::Other, 1, 0, 0, true, false, ErrInternal},
    };
    // Only headersSeen and proxySet are set here. The other context fields keep their defaults.
    for (const Case& c : cases) {
        ErrorContext context;
        context.headersSeen = c.headers;
        context.proxySet = c.proxy;
        EXPECT_EQ(ResultOfError(c.domain, c.code, c.status, c.flow, context), c.expected)
            << "code " << c.code << " status " << c.status;
    }
}

TEST(ErrorTable, DataNoElementPlaysIsNamedByWhatTheServerSent)
{
    // Stream 1 failed, 4 type not found; core 12 missing plug-in; flow -5 error.
    struct Case {
        const char* name;
        ErrorDomain domain;
        int code;
        int flow;
        ErrorContext context;
        Result expected;
    };
    // The context records that headers arrived, along with the declared and detected types. A
    // nullopt byte count stands for an unknown length.
    const auto answered = [](const char* contentType, const char* foundType, std::optional<std::uint64_t> bytes) {
        ErrorContext context;
        context.headersSeen = true;
        context.contentType = contentType;
        context.foundType = foundType;
        context.bytesReceived = bytes;
        return context;
    };
    // noAnswerStatus 10 is the too-many-redirects transport code, so without any headers the
    // failure is named as a redirect loop.
    ErrorContext looped;
    looped.noAnswerStatus = 10;
    // In these cases the detected type wins over the declared one, so HTML counts as a web page
    // even when it is served as audio. Playlists are recognised by either type. Zero bytes means
    // no data, while an unknown or non-zero length means an unknown format.
    const Case cases[] = {
        {"web page", ErrorDomain::Core, 12, 0, answered("text/html", "text/html", 300), ErrWebPage},
        {"web page named audio", ErrorDomain::Core, 12, 0, answered("audio/mpeg", "text/html", 300), ErrWebPage},
        {"M3U", ErrorDomain::Core, 12, 0, answered("audio/x-mpegurl", "text/uri-list", 40), ErrPlaylist},
        {"PLS, untyped", ErrorDomain::Stream, 4, 0, answered("audio/x-scpls", "", 60), ErrPlaylist},
        {"empty body", ErrorDomain::Stream, 4, 0, answered("audio/mpeg", "", 0), ErrNoData},
        {"length unknown", ErrorDomain::Stream, 4, 0, answered("audio/mpeg", "", std::nullopt), ErrFormat},
        {"unknown data", ErrorDomain::Stream, 4, 0, answered("audio/mpeg", "", 8000), ErrFormat},
        {"audio without its plug-in", ErrorDomain::Core, 12, 0, answered("audio/x-ape", "audio/x-ape", 8000),
         ErrMissingPlugin},
        {"redirect loop", ErrorDomain::Stream, 1, -5, looped, ErrRedirectLoop},
        {"no answer", ErrorDomain::Stream, 1, -5, ErrorContext(), ErrTimeout},
    };
    // Status 0 is passed, so only the code, the flow and the context decide each result.
    for (const Case& c : cases)
        EXPECT_EQ(ResultOfError(c.domain, c.code, 0, c.flow, c.context), c.expected) << c.name;
}

TEST(HttpStatus, TransportFailuresAndServerAnswersNameTheCauseOtherCodesNothing)
{
    // libsoup's transport codes: 1 cancelled, 2 cannot resolve, 3 cannot resolve the
    // proxy, 4 cannot connect, 6 SSL, 7 I/O, 8 malformed, 10 too many redirects, 11 TLS.
    struct Case {
        unsigned int status;
        bool headers;
        bool proxy;
        std::optional<Result> expected;
    };
    // Status 0 and 1xx–2xx name no cause. Codes 3 and 4 name the proxy when one is set. Code 7 is
    // a network error before headers and a lost connection after them. An unlisted transport code
    // such as 99 is a plain network error. 300, 410 and 600 are generic HTTP errors, and 500–599
    // are server errors.
    const Case cases[] = {
        {0, false, false, std::nullopt},      {100, true, false, std::nullopt},
        {200, true, false, std::nullopt},     {299, true, false, std::nullopt},
        {1, false, false, ErrNetwork},        {2, false, false, ErrHostNotFound},
        {3, false, true, ErrProxyConnect},    {4, false, false, ErrConnect},
        {4, false, true, ErrProxyConnect},    {6, false, false, ErrTls},
        {11, false, false, ErrTls},           {7, false, false, ErrNetwork},
        {7, true, false, ErrConnectionLost},  {8, true, false, ErrHttp},
        {10, false, false, ErrRedirectLoop},  {99, false, false, ErrNetwork},
        {300, true, false, ErrHttp},          {401, true, false, ErrHttpUnauthorized},
        {403, true, false, ErrHttpForbidden}, {404, true, false, ErrHttpNotFound},
        {407, true, true, ErrProxyAuth},      {410, true, false, ErrHttp},
        {500, true, false, ErrHttpServer},    {599, true, false, ErrHttpServer},
        {600, true, false, ErrHttp},
    };
    for (const Case& c : cases) {
        ErrorContext context;
        context.headersSeen = c.headers;
        context.proxySet = c.proxy;
        EXPECT_EQ(ResultOfHttpStatus(c.status, context), c.expected) << "status " << c.status;
    }
}

}  // namespace
