/*
 * Installs a pad probe on a source's src pad that merges outgoing buffers into one held buffer
 * until it reaches kFirstPieceBytes, then lets the merged buffer continue and removes itself. The
 * held buffer lives in a HeldPiece owned by the probe and freed by FreeHeldPiece when the probe
 * goes. An end of stream sends a shorter held piece straight to the peer, and a flush drops it.
 */
#include "platform/sound/first_piece.h"

#include <gst/gst.h>

namespace sound {

namespace {

struct HeldPiece {
    GstBuffer* buffer = nullptr;
};

void FreeHeldPiece(gpointer data)
{
    auto* held = static_cast<HeldPiece*>(data);
    if (held->buffer)
        gst_buffer_unref(held->buffer);
    delete held;
}

GstPadProbeReturn OnBodyData(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* held = static_cast<HeldPiece*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        // gst_buffer_append takes both buffers and returns the joined one.
        held->buffer = held->buffer ? gst_buffer_append(held->buffer, buffer) : buffer;
        if (gst_buffer_get_size(held->buffer) < kFirstPieceBytes)
            return GST_PAD_PROBE_HANDLED;  // kept: the probe owns it now
        // The joined buffer replaces the probe's data, so it continues downstream in place of the
        // last piece.
        GST_PAD_PROBE_INFO_DATA(info) = held->buffer;
        held->buffer = nullptr;
        return GST_PAD_PROBE_REMOVE;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_EOS:
        // This pad takes no more data once its end is under way: the peer gets the piece.
        if (held->buffer) {
            g_autoptr(GstPad) peer = gst_pad_get_peer(pad);
            GstBuffer* piece = held->buffer;
            held->buffer = nullptr;
            if (peer)
                gst_pad_chain(peer, piece);
            else
                gst_buffer_unref(piece);
        }
        return GST_PAD_PROBE_REMOVE;
    case GST_EVENT_FLUSH_START:
        // A flush discards what was held, so stale bytes never come before the data that follows
        // the flush.
        if (held->buffer)
            gst_buffer_unref(held->buffer);
        held->buffer = nullptr;
        return GST_PAD_PROBE_OK;
    default:
        return GST_PAD_PROBE_OK;
    }
}

}  // namespace

void HoldFirstPiece(GstElement* source)
{
    g_autoptr(GstPad) pad = gst_element_get_static_pad(source, "src");
    if (!pad)
        return;
    gst_pad_add_probe(pad,
                      GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM
                                      | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      OnBodyData, new HeldPiece, FreeHeldPiece);
}

}  // namespace sound
