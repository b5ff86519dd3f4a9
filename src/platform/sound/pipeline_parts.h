#pragma once
// The elements a stream's playbin is built from, beside the HTTP source that playbin
// makes itself (http_source.h). Every Make* returns a new, owned (not floating)
// reference, or null.
#include "platform/sound/sound.h"

#include <atomic>

typedef struct _GstElement GstElement;

namespace sound {

// Where a decoding stream's PCM goes. Read on the streaming thread.
struct PcmTarget {
    PcmReadCallback callback = nullptr;
    SoundHandle sound;
    std::atomic<unsigned int> frameBytes{4};
};

// audioconvert ! audioresample ! capsfilter (S16LE interleaved, 1 or 2 channels) ! appsink;
// the appsink hands every sample to target in blocks of at most kMaxPcmBlockBytes.
GstElement* MakePcmSink(PcmTarget* target);

// Pins the PCM sink's format to what it negotiated at open.
void FixPcmFormat(GstElement* pcmSink, int rate, int channels);

}  // namespace sound
