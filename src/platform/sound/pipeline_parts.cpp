/*
 * Builds the PCM tail of a decoding stream and forwards its samples. MakePcmSink parses a bin from
 * the description, attaches OnNewSample to its appsink, and returns the bin as one owned
 * reference. OnNewSample maps each sample's buffer, and DeliverPcm cuts it into frame-aligned
 * blocks for the target's callback. FixPcmFormat later swaps the capsfilter's caps for a fixed
 * rate and channel count. The target is only pointed to, with no destroy notify, so it must
 * outlive any sample the sink can deliver.
 */
#include "platform/sound/pipeline_parts.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>

namespace sound {

namespace {

constexpr const char* kPcmSinkDescription
    = "audioconvert ! audioresample ! "
      "capsfilter name=pcmformat caps=audio/x-raw,format=S16LE,layout=interleaved,channels=[1,2] ! "
      "appsink name=pcmsink sync=false";

void DeliverPcm(PcmTarget* target, const guint8* data, gsize size)
{
    // frameBytes may change from another thread, so it is loaded once per buffer; the floor of 1
    // keeps the division below from seeing 0.
    const unsigned int frame = std::max(1u, target->frameBytes.load());
    // The block size is rounded down to whole frames, so no frame is split between two callbacks;
    // were the limit 100 and frames 6 bytes, blocks would be 96. A limit smaller than one frame
    // still gives one frame.
    const gsize block = std::max<gsize>(frame, kMaxPcmBlockBytes / frame * frame);
    for (gsize offset = 0; offset < size; offset += block) {
        // The last block takes whatever is left and may be shorter.
        const gsize length = std::min(block, size - offset);
        target->callback(target->sound, data + offset, static_cast<unsigned int>(length));
    }
}

GstFlowReturn OnNewSample(GstAppSink* sink, gpointer data)
{
    auto* target = static_cast<PcmTarget*>(data);
    g_autoptr(GstSample) sample = gst_app_sink_pull_sample(sink);
    // A missing sample is ignored and the flow kept going, so one empty pull does not stop the
    // pipeline.
    if (!sample)
        return GST_FLOW_OK;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        DeliverPcm(target, map.data, map.size);
        gst_buffer_unmap(buffer, &map);
    }
    return GST_FLOW_OK;
}

}  // namespace

GstElement* MakePcmSink(PcmTarget* target)
{
    g_autoptr(GError) error = nullptr;
    g_autoptr(GstElement) bin = gst_parse_bin_from_description(kPcmSinkDescription, TRUE, &error);
    if (error || !bin)
        return nullptr;
    g_autoptr(GstElement) appsink = gst_bin_get_by_name(GST_BIN(bin), "pcmsink");
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_sample = OnNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, target, nullptr);
    // The parsed bin is floating; ref_sink turns that into the one reference returned, and
    // stealing it keeps g_autoptr from dropping it.
    return GST_ELEMENT(gst_object_ref_sink(g_steal_pointer(&bin)));
}

void FixPcmFormat(GstElement* pcmSink, int rate, int channels)
{
    g_autoptr(GstElement) filter = gst_bin_get_by_name(GST_BIN(pcmSink), "pcmformat");
    if (!filter)
        return;
    // Fixed rate and channels replace the [1,2] channel range of the description.
    g_autoptr(GstCaps) caps
        = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
                              "rate", G_TYPE_INT, rate, "channels", G_TYPE_INT, channels, nullptr);
    g_object_set(filter, "caps", caps, nullptr);
}

}  // namespace sound
