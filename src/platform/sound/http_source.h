#pragma once
// Everything the sound layer knows about GStreamer's HTTP source: its element, the
// libsoup it is loaded with, the properties it is given, the answer it reports and the
// status codes it puts in its errors. The rest of the layer calls these and names
// neither the element nor libsoup.
#include "platform/sound/network_text.h"
#include "platform/sound/sound.h"

#include <cstdint>
#include <optional>
#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;
typedef struct _GstStructure GstStructure;

namespace sound {

// The element playbin makes for http:// and https:// URLs; the start checks it is installed.
inline constexpr const char* kHttpSourceElement = "souphttpsrc";

// Loads libsoup 2 once, before the first HTTP source is made (each stream's build calls
// it). Not part of the start: with its libraries it took about 40 % of it, and many a
// start plays nothing.
void LoadHttpLibrary();

// What the HTTP source is given; fixed before the pipeline starts.
struct SourceSettings {
    int timeoutMs = kDefaultNetworkTimeoutMs;
    ProxySettings proxy;
};

// Configures each HTTP source that playbin makes (connected to "source-setup").
// settings must outlive the pipeline.
void ConnectSourceSetup(GstElement* playbin, const SourceSettings* settings);

// The server's answer, from the source's "http-headers" message.
struct HttpAnswer {
    std::optional<std::string> bitrate;  // the icy-br header, when sent
    std::string contentType;             // the Content-Type header's media type, lower case; empty when none
};

// The answer when message is the source's report of response headers; none for any other
// message, and for the report it also posts when no answer came.
std::optional<HttpAnswer> HttpAnswerOf(GstMessage* message);
// libsoup's failure (1 to 99) when message is that report of no answer (a redirect loop
// posts it, and then only a bare stream error); 0 for any other message.
unsigned int NoAnswerStatusOf(GstMessage* message);
// The bytes of the answer's body the HTTP source of playbin has read; none when it cannot tell.
std::optional<std::uint64_t> BytesReceived(GstElement* playbin);

// What the stream had reached when an error came.
struct ErrorContext {
    bool headersSeen = false;  // the server has answered with its response headers
    bool proxySet = false;
    unsigned int noAnswerStatus = 0;             // NoAnswerStatusOf the source's report, when it made one
    std::string contentType;                     // of the answer, when it named one
    std::string foundType;                       // what GStreamer found the data to be, when no element plays it
    std::optional<std::uint64_t> bytesReceived;  // of the answer's body
};

// The status the source attaches to an error's details; 0 when none.
unsigned int HttpStatusOf(const GstStructure* details);

// The result that status names: one of libsoup's transport failures (1 to 99, sent in
// the same field) or the server's answer (300 and up); none for 0 and for 100 to 299,
// which say nothing of the failure.
std::optional<Result> ResultOfHttpStatus(unsigned int status, const ErrorContext& context);

}  // namespace sound
