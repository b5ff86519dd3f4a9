#pragma once
// A GStreamer object that drops its own reference: GstOwned<T> holds one and unrefs it
// when it goes, so that no early return leaks a pipeline. Locals in the .cpp files use
// GLib's g_autoptr for the same.
#include <memory>

namespace sound {

struct GstObjectUnref {
    void operator()(void* object) const;  // gst_object_unref
};

template <class T> using GstOwned = std::unique_ptr<T, GstObjectUnref>;

}  // namespace sound
