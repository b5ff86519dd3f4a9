#pragma once
// Starting GStreamer once for the process, and the pieces every pipeline shares.
#include "platform/sound/sound.h"

#include <string>

typedef struct _GstElement GstElement;

namespace sound {

// Starts GStreamer and checks that every element the streams need is installed. Later
// calls return the first result; a start begun by StartRuntimeInBackground is waited for.
Result StartRuntime();

// Begins that start on a worker thread; does nothing once it has begun.
void StartRuntimeInBackground();

// ErrOutput when the sink description does not make a sink.
Result CheckAudioSink();

// The sink description from VELMORA_AUDIO_SINK, else "autoaudiosink".
std::string AudioSinkDescription();

// A new bin from AudioSinkDescription with a ghost sink pad, or null.
GstElement* MakeAudioSink();

}  // namespace sound
