#pragma once
// One network stream: a playbin with its state as the callers see it.
//
// A playback stream opens in PAUSED, so the network buffer fills while nothing is
// heard; it is ready once prerolled with the buffer full, and Play sets PLAYING. A
// decoding stream opens blocking, also into PAUSED, and once it plays hands its PCM to
// a callback instead of an output.
// All members run on the GUI thread, except the PCM delivery and the buffer probe.
#include "platform/sound/band_analyser.h"
#include "platform/sound/gst_owned.h"
#include "platform/sound/http_source.h"
#include "platform/sound/pipeline_parts.h"
#include "platform/sound/sample_ring.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace sound {

struct StreamOptions {
    std::string url;  // already checked and normalised
    unsigned int bufferBytes = kDefaultStreamBufferBytes;
    SourceSettings source;
};

class Stream {
public:
    static Result OpenPlayback(const StreamOptions& options, std::unique_ptr<Stream>& stream);
    static Result OpenDecoding(const StreamOptions& options, PcmReadCallback callback, SoundHandle sound,
                               std::unique_ptr<Stream>& stream);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Takes every waiting message, then applies the time limits.
    void Update();
    Result Status(OpenState& state, unsigned int& percent, bool& starving) const;
    Result Play();
    // Ready, or back to ready from playing: nothing flows until Play.
    Result Hold();
    void Stop();
    void SetVolume(float volume);
    bool Tag(std::string_view name, std::string& value) const;
    int Channels() const { return channels; }
    int Rate() const { return rate; }
    Result Spectrum(int channel, std::span<float> out) const;
    // Band 0 of Spectrum alone, at a fraction of its cost.
    Result LowestBand(int channel, float& value) const;

private:
    enum class Phase { Connecting, Buffering, Ready, Playing, Failed, Stopped };

    Stream(const StreamOptions& streamOptions, bool forDecoding);
    Result Build(GstElement* sink);
    Result Start();
    Result WaitUntilOpen();

    void Handle(GstMessage* message);
    void OnError(GstMessage* message);
    void OnEndOfStream();
    void OnBuffering(GstMessage* message);
    void OnElement(GstMessage* message);
    void OnTag(GstMessage* message);
    void OnPrerolled();
    void CheckReady();
    void CheckConnectLimit();
    bool RunningTime(std::uint64_t& ns) const;
    BandAnalyser* HeldBlock(int channel, std::span<float> block, Result& result) const;
    // cause: GStreamer's own account, for the diagnostic line.
    void Fail(Result result, const std::string& cause = std::string());
    bool Stalled() const;
    bool RanDry() const;
    bool Opening() const { return phase == Phase::Connecting || phase == Phase::Buffering; }

    const StreamOptions options;
    const bool decoding;
    GstOwned<GstElement> pipeline;
    GstOwned<GstElement> sinkBin;
    GstOwned<GstBus> bus;
    PcmTarget pcm;

    Phase phase = Phase::Connecting;
    Result error = Ok;
    Result lost = Ok;  // why a stream that played ended; starving from then on
    bool headersSeen = false;
    // What the server and GStreamer said of the data, to name a failure by it.
    ErrorContext answer;
    bool prerolled = false;
    bool bufferingSeen = false;
    unsigned int percent = 0;
    int channels = 0;
    int rate = 0;
    std::int64_t openedAtUs = 0;
    std::atomic<std::int64_t> lastBufferUs{0};
    std::map<std::string, std::string> tags;  // names in lower case
    // The newest decoded frames (playback streams only), filled by the sink pad's probe,
    // and the bands computed from them on demand.
    SampleRing ring;
    mutable std::unique_ptr<BandAnalyser> analyser;
    // The last reading of the running time and when it was taken (0: none yet).
    mutable std::int64_t clockReadUs = 0;
    mutable std::uint64_t runningTimeRead = 0;
};

}  // namespace sound
