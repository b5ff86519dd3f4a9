#pragma once
// Starting GStreamer once for the process, and the pieces every pipeline shares.
#include "platform/sound/sound.h"

#include <string>

typedef struct _GstElement GstElement;

namespace sound {

// Starts GStreamer and checks that every element the streams need is installed. Later
// calls return the first result; a start begun by StartRuntimeInBackground is waited for.
Result StartRuntime();

// Loads libsoup 2 once, before the first HTTP source is made (each stream's build calls
// it). Not part of the start: with its libraries it took about 40 % of it, and many a
// start plays nothing.
void LoadHttpLibrary();

// Begins that start on a worker thread; does nothing once it has begun.
void StartRuntimeInBackground();

// ErrOutput when the sink description does not make a sink.
Result CheckAudioSink();

// The sink description from VELMORA_AUDIO_SINK, else "autoaudiosink".
std::string AudioSinkDescription();

// A new bin from AudioSinkDescription with a ghost sink pad, or null.
GstElement* MakeAudioSink();

}  // namespace sound
