// English texts of the sound library's result codes, the same under every locale.
#include "platform/sound/sound.h"

namespace sound {

namespace {

// Codes above this bound never reach the switch, so ErrorText answers them with the fallback text
// without looking them up.
constexpr int kHighestKnownCode = 95;

// Maps one code to its fixed text, or to null for a code the switch does not list. The texts are
// string literals, so the pointers stay valid for the whole run and the caller never frees them.
const char* KnownText(int result)
{
    switch (result) {
    // Ok has a text of its own, so a caller may print ErrorText for any result without testing for
    // success first.
    case Ok:
        return "No errors.";
    case ErrBadHandle:
        return "An invalid object handle was used.";
    case ErrInvalidParam:
        return "An invalid parameter was passed to this function.";
    case ErrNotInitialised:
        return "The sound system has not been initialised.";
    case ErrAlreadyInitialised:
        return "The sound system has already been initialised.";
    case ErrInitFailed:
        return "The sound system could not be started.";
    case ErrMissingPlugin:
        return "A component needed to play streams is not installed.";
    case ErrOutput:
        return "The audio output could not be opened.";
    case ErrUnsupportedUrl:
        return "Only http:// and https:// addresses can be opened.";
    case ErrHostNotFound:
        return "The server name could not be resolved.";
    case ErrConnect:
        return "Could not connect to the server.";
    case ErrProxyConnect:
        return "Could not connect to the proxy server.";
    case ErrTimeout:
        return "The server did not answer in time.";
    case ErrHttpNotFound:
        return "The server could not find the stream (HTTP 404).";
    case ErrHttpUnauthorized:
        return "The server or proxy refused the user name or password (HTTP 401).";
    case ErrHttpForbidden:
        return "The server refused access to the stream (HTTP 403).";
    case ErrProxyAuth:
        return "The proxy server needs a valid user name and password (HTTP 407).";
    case ErrHttpServer:
        return "The server failed to deliver the stream (HTTP 5xx).";
    case ErrHttp:
        return "The server answered with an HTTP error.";
    case ErrTls:
        return "A secure connection to the server could not be established.";
    case ErrConnectionLost:
        return "The connection to the server was lost.";
    case ErrStreamEnded:
        return "The stream ended.";
    case ErrFormat:
        return "The stream's format is not supported.";
    case ErrNetwork:
        return "A network error occurred.";
    case ErrNotReady:
        return "The sound is not ready to play.";
    case ErrNoFreeChannel:
        return "No free channel is left to play the sound.";
    case ErrTagNotFound:
        return "The requested tag was not found.";
    case ErrNoSuchChannel:
        return "The sound has no such channel.";
    case ErrInternal:
        return "An internal error occurred in the sound system.";
    case ErrProxyUnusable:
        return "The proxy setting cannot be used: it needs a proxy server as host:port.";
    case ErrWebPage:
        return "The server sent a web page, not an audio stream.";
    case ErrPlaylist:
        return "The server sent a playlist, not an audio stream.";
    case ErrNoData:
        return "The server answered but sent no data.";
    case ErrRedirectLoop:
        return "The server redirected the stream too many times.";
    // A null here is what makes ErrorText fall back to its generic text. For example, 34 lies
    // inside the range but has no case, so it ends here.
    default:
        return nullptr;
    }
}

}  // namespace

// Two checks decide the answer. The range test keeps negative and large codes out of the switch,
// and a null from the switch turns into the generic text, so every int gets a non-null answer.
const char* ErrorText(int result)
{
    // Traced: 0 gives "No errors.", 29 gives the proxy text, and -1 and 96 skip KnownText and give
    // "Unknown error.".
    const char* text = result >= 0 && result <= kHighestKnownCode ? KnownText(result) : nullptr;
    return text ? text : "Unknown error.";
}

}  // namespace sound
