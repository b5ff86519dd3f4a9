#include "platform/sound/stream_typefinders.h"

#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

namespace sound {

namespace {

// Containers of sound streams, and the answers of a web server that are not a stream.
constexpr const char* kKeptTypes[] = {
    "application/ogg",   "application/x-id3", "application/x-apetag",
    "application/x-hls", "video/mpegts",      "video/quicktime",
    "video/x-matroska",  "text/html",         "text/uri-list",
};

bool KeptType(const char* name)
{
    return g_str_has_prefix(name, "audio/")
        || std::any_of(std::begin(kKeptTypes), std::end(kKeptTypes),
                       [name](const char* kept) { return std::strcmp(name, kept) == 0; });
}

bool Kept(GstTypeFindFactory* factory)
{
    const GstCaps* caps = gst_type_find_factory_get_caps(factory);
    if (!caps)
        return false;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i)
        if (KeptType(gst_structure_get_name(gst_caps_get_structure(caps, i))))
            return true;
    return false;
}

void RemoveOtherTypefinders()
{
    // A plugin registers its typefinders again when it loads: each is loaded first, or
    // the first typefinding would bring back what was removed.
    GList* factories = gst_type_find_factory_get_list();
    for (GList* item = factories; item; item = item->next)
        if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(item->data)))
            gst_object_unref(loaded);
    gst_plugin_feature_list_free(factories);

    GstRegistry* registry = gst_registry_get();
    factories = gst_type_find_factory_get_list();
    for (GList* item = factories; item; item = item->next)
        if (!Kept(GST_TYPE_FIND_FACTORY(item->data)))
            gst_registry_remove_feature(registry, GST_PLUGIN_FEATURE(item->data));
    gst_plugin_feature_list_free(factories);
}

}  // namespace

void KeepStreamTypefinders()
{
    static std::once_flag kept;
    std::call_once(kept, RemoveOtherTypefinders);
}

}  // namespace sound
