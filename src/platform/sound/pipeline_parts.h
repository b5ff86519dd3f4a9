#pragma once
// The elements a stream's playbin is built from. Every Make* returns a new, owned
// (not floating) reference, or null.
#include "platform/sound/network_text.h"
#include "platform/sound/sound.h"

#include <atomic>
#include <string>

typedef struct _GstElement GstElement;

namespace sound {

// What the HTTP source is given; fixed before the pipeline starts.
struct SourceSettings {
    int timeoutMs = kDefaultNetworkTimeoutMs;
    ProxySettings proxy;
};

// Configures each HTTP source that playbin makes (connected to "source-setup").
// settings must outlive the pipeline.
void ConnectSourceSetup(GstElement* playbin, const SourceSettings* settings);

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
