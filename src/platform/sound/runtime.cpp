#include "platform/sound/runtime.h"

#include <dlfcn.h>
#include <gst/gst.h>

#include <cstdlib>

namespace sound {

namespace {

constexpr const char* kSinkVariable = "VELMORA_AUDIO_SINK";
constexpr const char* kDefaultSink = "autoaudiosink";
// Under libsoup 3, GStreamer 1.22's HTTP source reports every network failure as one
// generic stream error; with libsoup 2 loaded first it picks that one and keeps the causes.
constexpr const char* kSoup2Library = "libsoup-2.4.so.1";

constexpr const char* kNeededElements[] = {
    "playbin", "souphttpsrc", "appsink", "audioconvert", "audioresample", "capsfilter",
};

bool HasElement(const char* name)
{
    GstElementFactory* factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

Result Start()
{
    dlopen(kSoup2Library, RTLD_NOW | RTLD_GLOBAL);  // without it we still play, with vaguer errors
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        g_clear_error(&error);
        return ErrInitFailed;
    }
    for (const char* name : kNeededElements) {
        if (!HasElement(name))
            return ErrMissingPlugin;
    }
    return Ok;
}

}  // namespace

Result StartRuntime()
{
    static const Result result = Start();
    return result;
}

Result CheckAudioSink()
{
    GstElement* sink = MakeAudioSink();
    if (!sink)
        return ErrOutput;
    gst_object_unref(sink);
    return Ok;
}

std::string AudioSinkDescription()
{
    const char* value = std::getenv(kSinkVariable);
    return value && *value ? value : kDefaultSink;
}

GstElement* MakeAudioSink()
{
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(AudioSinkDescription().c_str(), TRUE, &error);
    if (error) {
        g_clear_error(&error);
        if (bin)
            gst_object_unref(bin);
        return nullptr;
    }
    return bin ? GST_ELEMENT(gst_object_ref_sink(bin)) : nullptr;
}

}  // namespace sound
