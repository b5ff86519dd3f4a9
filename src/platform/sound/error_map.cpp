/*
 * Maps GStreamer error messages to Result codes. ResultOfErrorMessage pulls the GError, the
 * details' flow-return and the HTTP status out of a message and hands them to ResultOfError, which
 * dispatches on the domain. Resource errors check output-side failures, then the HTTP status, then
 * the code; stream and core results that mean a format or missing-plugin failure are then renamed
 * by FromUnplayable from what the ErrorContext says the server sent. The other functions build
 * diagnostic text from messages and from playbin.
 */
#include "platform/sound/error_map.h"

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace sound {

namespace {

// What a server sends in place of a stream, by the media type GStreamer found or the
// answer named ("text/uri-list" is GStreamer's type for an M3U list).
constexpr std::array<std::string_view, 2> kWebPageTypes = {"text/html", "application/xhtml+xml"};
constexpr std::array<std::string_view, 12> kPlaylistTypes = {
    "text/uri-list",  "audio/x-mpegurl",     "audio/mpegurl",        "application/x-mpegurl",
    "audio/x-scpls",  "application/pls+xml", "video/x-ms-asf",       "audio/x-ms-asx",
    "video/x-ms-asx", "audio/x-ms-wax",      "application/xspf+xml", "application/vnd.apple.mpegurl",
};

// Linear search; a type matches only when equal byte for byte, so letter case and any parameters
// count.
template <std::size_t N> bool Among(const std::array<std::string_view, N>& types, std::string_view type)
{
    return std::ranges::find(types, type) != types.end();
}

// Data no element could play: what the server sent, when the answer tells.
Result FromUnplayable(Result result, const ErrorContext& context)
{
    // Headers arrived but not a single body byte, so there was nothing to type.
    if (context.headersSeen && context.bytesReceived == 0u)
        return ErrNoData;
    // GStreamer's verdict on the data comes first: a server may name its web page audio.
    for (const std::string& type : {context.foundType, context.contentType}) {
        // For each type a web page is checked before a playlist; with neither match the original
        // result stands.
        if (Among(kWebPageTypes, type))
            return ErrWebPage;
        if (Among(kPlaylistTypes, type))
            return ErrPlaylist;
    }
    return result;
}

Result FromResource(int code, unsigned int status, const ErrorContext& context)
{
    // Output-side codes are settled before the HTTP status is consulted, so a status from the
    // request never renames a local write failure.
    switch (code) {
    // The HTTP source reports a stall or a reset mid-stream as a failed reconnect with a range.
    case GST_RESOURCE_ERROR_SEEK:
    case GST_RESOURCE_ERROR_READ:
        return ErrConnectionLost;
    case GST_RESOURCE_ERROR_OPEN_WRITE:
    case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
    case GST_RESOURCE_ERROR_WRITE:
    case GST_RESOURCE_ERROR_BUSY:
    case GST_RESOURCE_ERROR_CLOSE:
    case GST_RESOURCE_ERROR_NO_SPACE_LEFT:
        return ErrOutput;
    default:
        break;
    }
    // Any status that ResultOfHttpStatus can name outranks the remaining GStreamer codes.
    if (const std::optional<Result> fromStatus = ResultOfHttpStatus(status, context))
        return *fromStatus;
    switch (code) {
    case GST_RESOURCE_ERROR_NOT_FOUND:
        // With headers seen the server itself answered, so the resource is missing; without them
        // the host is taken as not found.
        return context.headersSeen ? ErrHttpNotFound : ErrHostNotFound;
    case GST_RESOURCE_ERROR_OPEN_READ:
        return ErrConnect;
    case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
        return ErrHttpUnauthorized;
    case GST_RESOURCE_ERROR_SETTINGS:
        return ErrInternal;
    default:
        // Every other resource code counts as a general network failure.
        return ErrNetwork;
    }
}

Result FromStream(int code, int flowReturn, const ErrorContext& context)
{
    switch (code) {
    case GST_STREAM_ERROR_FAILED:
        // A source that gave up posts only this; before any answer that is the time-out,
        // unless the source said why no answer came (a redirect loop).
        if (flowReturn == GST_FLOW_NOT_NEGOTIATED)
            return ErrFormat;
        // noAnswerStatus counts only while no headers came; after them the stream is taken as lost
        // part-way.
        if (const std::optional<Result> noAnswer = ResultOfHttpStatus(context.noAnswerStatus, context);
            noAnswer && !context.headersSeen)
            return *noAnswer;
        return context.headersSeen ? ErrConnectionLost : ErrTimeout;
    case GST_STREAM_ERROR_TYPE_NOT_FOUND:
    case GST_STREAM_ERROR_CODEC_NOT_FOUND:
    case GST_STREAM_ERROR_WRONG_TYPE:
    case GST_STREAM_ERROR_DECODE:
    case GST_STREAM_ERROR_DEMUX:
    case GST_STREAM_ERROR_FORMAT:
    case GST_STREAM_ERROR_NOT_IMPLEMENTED:
    case GST_STREAM_ERROR_DECRYPT:
    case GST_STREAM_ERROR_DECRYPT_NOKEY:
        return ErrFormat;
    default:
        return ErrInternal;
    }
}

Result FromCore(int code)
{
    switch (code) {
    case GST_CORE_ERROR_MISSING_PLUGIN:
        return ErrMissingPlugin;
    case GST_CORE_ERROR_NEGOTIATION:
        return ErrFormat;
    default:
        return ErrInternal;
    }
}

ErrorDomain DomainOf(GQuark quark)
{
    // GLib error domains are quarks, so each is compared by identity with GStreamer's registered
    // domain.
    if (quark == GST_RESOURCE_ERROR)
        return ErrorDomain::Resource;
    if (quark == GST_STREAM_ERROR)
        return ErrorDomain::Stream;
    if (quark == GST_CORE_ERROR)
        return ErrorDomain::Core;
    if (quark == GST_LIBRARY_ERROR)
        return ErrorDomain::Library;
    return ErrorDomain::Other;
}

}  // namespace

Result ResultOfError(ErrorDomain domain, int code, unsigned int status, int flowReturn, const ErrorContext& context)
{
    Result result = ErrInternal;
    switch (domain) {
    case ErrorDomain::Resource:
        // Resource results return directly and never pass through FromUnplayable.
        return FromResource(code, status, context);
    case ErrorDomain::Stream:
        result = FromStream(code, flowReturn, context);
        break;
    case ErrorDomain::Core:
        result = FromCore(code);
        break;
    // Library and Other fall to the default and give ErrInternal.
    default:
        return ErrInternal;
    }
    // Only format and missing-plugin results are renamed from the context; for example ErrFormat
    // with contentType "text/html" becomes ErrWebPage.
    return result == ErrFormat || result == ErrMissingPlugin ? FromUnplayable(result, context) : result;
}

Result ResultOfErrorMessage(GstMessage* message, const ErrorContext& context)
{
    g_autoptr(GError) error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    // A message that carries no GError cannot be classified.
    if (!error)
        return ErrInternal;
    // Stays GST_FLOW_OK when the message has no details or no flow-return field.
    int flowReturn = GST_FLOW_OK;
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(message, &details);
    if (details)
        gst_structure_get_int(details, "flow-return", &flowReturn);
    return ResultOfError(DomainOf(error->domain), error->code, HttpStatusOf(details), flowReturn, context);
}

std::string MissingPluginTypeOf(GstMessage* message)
{
    const GstStructure* structure = gst_message_get_structure(message);
    // Anything but an element message named missing-plugin yields an empty string.
    if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_ELEMENT || !structure
        || !gst_structure_has_name(structure, "missing-plugin"))
        return std::string();
    const GValue* detail = gst_structure_get_value(structure, "detail");
    // The detail must hold caps; the type is the name of their first structure, such as
    // "text/html".
    const GstCaps* caps = detail && GST_VALUE_HOLDS_CAPS(detail) ? gst_value_get_caps(detail) : nullptr;
    if (!caps || gst_caps_get_size(caps) == 0)
        return std::string();
    return gst_structure_get_name(gst_caps_get_structure(caps, 0));
}

std::string DescribeStreamsFound(GstElement* playbin)
{
    gint audio = 0, video = 0, text = 0;
    // The three stream counts are playbin properties read in one call.
    g_object_get(playbin, "n-audio", &audio, "n-video", &video, "n-text", &text, nullptr);
    return "streams found: " + std::to_string(audio) + " audio, " + std::to_string(video) + " video, "
        + std::to_string(text) + " text";
}

std::string DescribeErrorMessage(GstMessage* message)
{
    g_autoptr(GError) error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const GstStructure* details = nullptr;
    gst_message_parse_error_details(message, &details);
    const char* element = GST_MESSAGE_SRC_NAME(message);
    // "?" stands in when the message has no source name.
    std::string text = std::string(element ? element : "?") + ": ";
    text += error ? std::string(g_quark_to_string(error->domain)) + " " + std::to_string(error->code) + " \""
            + (error->message ? error->message : "") + "\""
                  : std::string("no error");
    // A status of 0 means none, so it adds nothing.
    if (const unsigned int status = HttpStatusOf(details))
        text += ", HTTP status " + std::to_string(status);
    return text;
}

}  // namespace sound
