#pragma once
// Turns GStreamer's error messages into result codes. GStreamer's own message texts are
// translated under the process locale, so the codes (and with them the English texts)
// come from the error domain, its code and the HTTP status the HTTP source attaches.
#include "platform/sound/http_source.h"
#include "platform/sound/sound.h"

#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace sound {

Result ResultOfErrorMessage(GstMessage* message, const ErrorContext& context);
// The media type GStreamer found the data to be when message says that no element plays it
// ("text/html", "text/uri-list"); empty for any other message.
std::string MissingPluginTypeOf(GstMessage* message);
// What playbin found in a stream that prerolled without sound, for the diagnostics:
// "streams found: 0 audio, 0 video, 1 text" (a stream GStreamer took for subtitles, say).
std::string DescribeStreamsFound(GstElement* playbin);
// GStreamer's own account of an error message, for the diagnostics: the element, the error's
// domain, code and text (in the process locale), and the HTTP status when there is one.
std::string DescribeErrorMessage(GstMessage* message);

enum class ErrorDomain { Core, Library, Resource, Stream, Other };

// The parts of an error message, so the table can be tested directly. code is
// GStreamer's number within the domain; status 0 means none (libsoup puts its
// transport failures, 1 to 11, in the same field); flowReturn is GStreamer's flow result.
// Data that cannot be played is named by what the server sent when that is known: no
// data, a web page or a playlist.
Result ResultOfError(ErrorDomain domain, int code, unsigned int status, int flowReturn, const ErrorContext& context);

}  // namespace sound
