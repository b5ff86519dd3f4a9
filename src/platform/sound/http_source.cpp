#include "platform/sound/http_source.h"

#include "platform/sound/first_piece.h"

#include <dlfcn.h>
#include <gst/gst.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace sound {

namespace {

// Under libsoup 3, GStreamer 1.22's HTTP source reports every network failure as one
// generic stream error; with libsoup 2 loaded first it picks that one and keeps the causes.
constexpr const char* kSoup2Library = "libsoup-2.4.so.1";
constexpr const char* kUserAgent = "Velmora/1.0";
constexpr int kMsPerSecond = 1000;

constexpr const char* kStatusField = "http-status-code";
constexpr const char* kBitrateHeader = "icy-br";
constexpr const char* kContentTypeHeader = "content-type";
constexpr unsigned int kLowestHttpStatus = 100;

// libsoup 2's transport status codes, sent in the HTTP status field.
enum SoupTransport : unsigned int {
    SoupCancelled = 1,
    SoupCantResolve = 2,
    SoupCantResolveProxy = 3,
    SoupCantConnect = 4,
    SoupCantConnectProxy = 5,
    SoupSslFailed = 6,
    SoupIoError = 7,
    SoupMalformed = 8,
    SoupTryAgain = 9,
    SoupTooManyRedirects = 10,
    SoupTlsFailed = 11,
    SoupHighestTransport = 99,
};

constexpr unsigned int kHttpRedirects = 300;
constexpr unsigned int kHttpUnauthorized = 401;
constexpr unsigned int kHttpForbidden = 403;
constexpr unsigned int kHttpNotFound = 404;
constexpr unsigned int kHttpProxyAuth = 407;
constexpr unsigned int kHttpServerFirst = 500;
constexpr unsigned int kHttpServerLast = 599;

bool HasProperty(GstElement* element, const char* name)
{
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

void OnSourceSetup(GstElement*, GstElement* source, gpointer data)
{
    const auto* settings = static_cast<const SourceSettings*>(data);
    // Only the HTTP source has it: any other source playbin makes is left as it is.
    if (!HasProperty(source, "iradio-mode"))
        return;
    const guint timeoutSeconds
        = static_cast<guint>(std::max(1, (settings->timeoutMs + kMsPerSecond - 1) / kMsPerSecond));
    // No retries: a server that answers its headers and then nothing would be asked again for ever.
    g_object_set(source, "iradio-mode", TRUE, "timeout", timeoutSeconds, "retries", 0, "user-agent", kUserAgent,
                 nullptr);
    HoldFirstPiece(source);
    if (settings->proxy.IsSet()) {
        g_object_set(source, "proxy", settings->proxy.uri.c_str(), "proxy-id", settings->proxy.user.c_str(), "proxy-pw",
                     settings->proxy.password.c_str(), nullptr);
    }
}

// Header names are compared as the stream's tag names are, in lower case.
bool SameName(std::string_view field, std::string_view name)
{
    return std::ranges::equal(field, name, [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}

// The first string of a header field: a plain string, or the first of a repeated header.
bool HeaderText(const GValue* value, std::string& text)
{
    if (G_VALUE_HOLDS_STRING(value)) {
        const char* s = g_value_get_string(value);
        text = s ? s : "";
        return true;
    }
    if (GST_VALUE_HOLDS_ARRAY(value) && gst_value_array_get_size(value) > 0)
        return HeaderText(gst_value_array_get_value(value, 0), text);
    return false;
}

// A response header by its name; the last of its spellings wins.
std::optional<std::string> ResponseHeader(const GstStructure* answer, std::string_view name)
{
    const GValue* response = gst_structure_get_value(answer, "response-headers");
    if (!response || !GST_VALUE_HOLDS_STRUCTURE(response))
        return std::nullopt;
    const GstStructure* headers = gst_value_get_structure(response);
    std::optional<std::string> found;
    for (int i = 0; i < gst_structure_n_fields(headers); ++i) {
        const char* field = gst_structure_nth_field_name(headers, i);
        std::string value;
        if (SameName(field, name) && HeaderText(gst_structure_get_value(headers, field), value))
            found = value;
    }
    return found;
}

// "Text/HTML; charset=utf-8" -> "text/html".
std::string MediaType(const std::optional<std::string>& header)
{
    std::string type = header ? header->substr(0, header->find(';')) : std::string();
    std::erase_if(type, [](unsigned char c) { return std::isspace(c); });
    std::ranges::transform(type, type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

Result FromTransport(unsigned int status, const ErrorContext& context)
{
    switch (status) {
    case SoupCantResolve:
        return ErrHostNotFound;
    case SoupCantResolveProxy:
    case SoupCantConnectProxy:
        return ErrProxyConnect;
    case SoupCantConnect:
        return context.proxySet ? ErrProxyConnect : ErrConnect;
    case SoupSslFailed:
    case SoupTlsFailed:
        return ErrTls;
    case SoupIoError:
        return context.headersSeen ? ErrConnectionLost : ErrNetwork;
    case SoupTooManyRedirects:
        return ErrRedirectLoop;
    case SoupMalformed:
        return ErrHttp;
    case SoupCancelled:
    case SoupTryAgain:
    default:
        return ErrNetwork;
    }
}

Result FromHttpStatus(unsigned int status)
{
    switch (status) {
    case kHttpNotFound:
        return ErrHttpNotFound;
    case kHttpUnauthorized:
        return ErrHttpUnauthorized;
    case kHttpForbidden:
        return ErrHttpForbidden;
    case kHttpProxyAuth:
        return ErrProxyAuth;
    default:
        return status >= kHttpServerFirst && status <= kHttpServerLast ? ErrHttpServer : ErrHttp;
    }
}

}  // namespace

void LoadHttpLibrary()
{
    static std::once_flag loaded;
    // Without it we still play, with vaguer errors.
    std::call_once(loaded, [] { dlopen(kSoup2Library, RTLD_NOW | RTLD_GLOBAL); });
}

void ConnectSourceSetup(GstElement* playbin, const SourceSettings* settings)
{
    g_signal_connect(playbin, "source-setup", G_CALLBACK(OnSourceSetup), const_cast<SourceSettings*>(settings));
}

std::optional<HttpAnswer> HttpAnswerOf(GstMessage* message)
{
    const GstStructure* structure = gst_message_get_structure(message);
    if (!structure || !gst_structure_has_name(structure, "http-headers"))
        return std::nullopt;
    // Posted also when no answer came: status 0, or libsoup's own codes.
    if (HttpStatusOf(structure) < kLowestHttpStatus)
        return std::nullopt;
    return HttpAnswer{ResponseHeader(structure, kBitrateHeader),
                      MediaType(ResponseHeader(structure, kContentTypeHeader))};
}

unsigned int NoAnswerStatusOf(GstMessage* message)
{
    const GstStructure* structure = gst_message_get_structure(message);
    if (!structure || !gst_structure_has_name(structure, "http-headers"))
        return 0;
    const unsigned int status = HttpStatusOf(structure);
    return status <= SoupHighestTransport ? status : 0;
}

std::optional<std::uint64_t> BytesReceived(GstElement* playbin)
{
    GstElement* source = nullptr;
    g_object_get(playbin, "source", &source, nullptr);
    if (!source)
        return std::nullopt;
    // The source counts what it has pushed as its position in bytes.
    gint64 position = -1;
    const bool known
        = HasProperty(source, "iradio-mode") && gst_element_query_position(source, GST_FORMAT_BYTES, &position);
    gst_object_unref(source);
    if (!known || position < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(position);
}

unsigned int HttpStatusOf(const GstStructure* details)
{
    guint status = 0;
    if (details)
        gst_structure_get_uint(details, kStatusField, &status);
    return status;
}

std::optional<Result> ResultOfHttpStatus(unsigned int status, const ErrorContext& context)
{
    if (status >= SoupCancelled && status <= SoupHighestTransport)
        return FromTransport(status, context);
    if (status >= kHttpRedirects)
        return FromHttpStatus(status);
    return std::nullopt;
}

}  // namespace sound
