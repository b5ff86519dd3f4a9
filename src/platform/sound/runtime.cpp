#include "platform/sound/runtime.h"

#include "platform/sound/http_source.h"
#include "platform/sound/sound_logging.h"

#include <gst/gst.h>

#include <cstdlib>
#include <future>
#include <mutex>

namespace sound {

namespace {

constexpr const char* kSinkVariable = "VELMORA_AUDIO_SINK";
constexpr const char* kDefaultSink = "autoaudiosink";

constexpr const char* kNeededElements[] = {
    "playbin", kHttpSourceElement, "appsink", "audioconvert", "audioresample", "capsfilter",
};

bool HasElement(const char* name)
{
    g_autoptr(GstElementFactory) factory = gst_element_factory_find(name);
    return factory != nullptr;
}

Result Start()
{
    g_autoptr(GError) error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        qCDebug(lcSound, "GStreamer did not start: %s", error ? error->message : "no reason given");
        return ErrInitFailed;
    }
    for (const char* name : kNeededElements) {
        if (!HasElement(name)) {
            qCDebug(lcSound, "GStreamer element %s is not installed", name);
            return ErrMissingPlugin;
        }
    }
    // A sink made and dropped here loads its plugins, so that the check of InitSystem
    // (the sink's own result, on the GUI thread) finds them loaded.
    if (GstElement* loadsThePlugins = MakeAudioSink())
        gst_object_unref(loadsThePlugins);
    return Ok;
}

// The one start of the run: run by the first caller (deferred) or on a worker thread
// (async), whichever asks first; every later caller shares its result.
std::shared_future<Result> TheStart(std::launch how)
{
    static std::mutex mutex;
    static std::shared_future<Result> start;
    std::lock_guard lock(mutex);
    if (!start.valid())
        start = std::async(how, Start).share();
    return start;
}

}  // namespace

Result StartRuntime()
{
    return TheStart(std::launch::deferred).get();
}

void StartRuntimeInBackground()
{
    TheStart(std::launch::async);
}

Result CheckAudioSink()
{
    g_autoptr(GstElement) sink = MakeAudioSink();
    return sink ? Ok : ErrOutput;
}

std::string AudioSinkDescription()
{
    const char* value = std::getenv(kSinkVariable);
    return value && *value ? value : kDefaultSink;
}

GstElement* MakeAudioSink()
{
    g_autoptr(GError) error = nullptr;
    g_autoptr(GstElement) bin = gst_parse_bin_from_description(AudioSinkDescription().c_str(), TRUE, &error);
    if (error || !bin) {
        qCDebug(lcSound, "audio output \"%s\" not made: %s", AudioSinkDescription().c_str(),
                error ? error->message : "no reason given");
        return nullptr;
    }
    return GST_ELEMENT(gst_object_ref_sink(g_steal_pointer(&bin)));
}

}  // namespace sound
