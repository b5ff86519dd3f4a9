#include "platform/sound/stream.h"

#include "platform/sound/error_map.h"
#include "platform/sound/runtime.h"
#include "platform/sound/sound_logging.h"
#include "platform/sound/stream_typefinders.h"

#include <gst/gst.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace sound {

namespace {

constexpr guint kPlayFlagAudio = 0x2;
constexpr guint kPlayFlagSoftVolume = 0x10;
constexpr int kFullPercent = 100;
// No buffer at the output for this long while playing counts as starving.
constexpr std::int64_t kStallUs = 600 * 1000;
// The HTTP source's own time-out fires first; this catches what it does not cover.
constexpr std::int64_t kConnectMarginUs = 1000 * 1000;
// A decoding open waits for the connection and then for the first decoded block.
constexpr std::int64_t kPrerollAllowanceUs = 3000 * 1000;
// The reads of one drawn frame (both channels' bands, the meters' lowest band) come
// within a fraction of a millisecond, frames 33 ms apart: they share one reading of the
// clock, which takes a lock and asks the sound server each time.
constexpr std::int64_t kOneReadingUs = 10 * 1000;
// Bounds one Update, so a flood of messages cannot hold the GUI thread.
constexpr int kMaxMessagesPerUpdate = 1000;
constexpr std::int64_t kUsPerMs = 1000;

constexpr const char* kTagBitrate = "icy-br";
constexpr const char* kTagTitle = "title";
constexpr const char* kTagArtist = "artist";

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

GstPadProbeReturn OnBufferArrives(GstPad*, GstPadProbeInfo*, gpointer data)
{
    static_cast<std::atomic<std::int64_t>*>(data)->store(g_get_monotonic_time());
    return GST_PAD_PROBE_OK;
}

// Copies each buffer's frames, with the running time they play at, into the ring. It
// keeps copying while no frame is drawn: the sink holds up to its buffer time of frames
// that passed here, so a ring filled only from the moment a frame is wanted would hold
// sound ahead of what is heard (or too little to read) for the first frames.
GstPadProbeReturn OnSamplesArrive(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* ring = static_cast<SampleRing*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer || !GST_BUFFER_PTS_IS_VALID(buffer))
        return GST_PAD_PROBE_OK;
    g_autoptr(GstCaps) caps = gst_pad_get_current_caps(pad);
    g_autoptr(GstEvent) segmentEvent = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
    const GstStructure* format = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    const GstSegment* segment = nullptr;
    if (segmentEvent)
        gst_event_parse_segment(segmentEvent, &segment);
    int rate = 0, channels = 0;
    const char* layout = format ? gst_structure_get_string(format, "layout") : nullptr;
    if (format && segment && segment->format == GST_FORMAT_TIME && gst_structure_get_int(format, "rate", &rate)
        && gst_structure_get_int(format, "channels", &channels) && (!layout || g_str_equal(layout, "interleaved"))) {
        const guint64 runningTime = gst_segment_to_running_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
        GstMapInfo map;
        if (runningTime != GST_CLOCK_TIME_NONE && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            ring->Write(map.data, map.size, SampleFormatOf(gst_structure_get_string(format, "format")), channels, rate,
                        runningTime);
            gst_buffer_unmap(buffer, &map);
        }
    }
    return GST_PAD_PROBE_OK;
}

bool ReadFormat(GstElement* element, int& rate, int& channels)
{
    g_autoptr(GstPad) pad = gst_element_get_static_pad(element, "sink");
    if (!pad)
        return false;
    g_autoptr(GstCaps) caps = gst_pad_get_current_caps(pad);
    if (!caps)
        return false;
    const GstStructure* format = gst_caps_get_structure(caps, 0);
    const bool ok = format && gst_structure_get_int(format, "rate", &rate)
        && gst_structure_get_int(format, "channels", &channels);
    return ok && rate > 0 && channels > 0;
}

}  // namespace

Stream::Stream(const StreamOptions& streamOptions, bool forDecoding)
    : options(streamOptions)
    , decoding(forDecoding)
{
}

Stream::~Stream()
{
    if (pipeline)
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
}

Result Stream::OpenPlayback(const StreamOptions& options, std::unique_ptr<Stream>& stream)
{
    std::unique_ptr<Stream> opened(new Stream(options, false));
    GstElement* sink = MakeAudioSink();
    if (!sink)
        return ErrOutput;
    Result result = opened->Build(sink);
    if (result != Ok)
        return result;
    result = opened->Start();
    if (result != Ok)
        return result;
    stream = std::move(opened);
    return Ok;
}

Result Stream::OpenDecoding(const StreamOptions& options, PcmReadCallback callback, SoundHandle sound,
                            std::unique_ptr<Stream>& stream)
{
    std::unique_ptr<Stream> opened(new Stream(options, true));
    opened->pcm.callback = callback;
    opened->pcm.sound = sound;
    GstElement* sink = MakePcmSink(&opened->pcm);
    if (!sink)
        return ErrMissingPlugin;
    Result result = opened->Build(sink);
    if (result == Ok)
        result = opened->Start();
    if (result == Ok)
        result = opened->WaitUntilOpen();
    if (result != Ok)
        return result;
    stream = std::move(opened);
    return Ok;
}

Result Stream::Build(GstElement* sink)
{
    sinkBin.reset(sink);
    LoadHttpLibrary();
    KeepStreamTypefinders();
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin)
        return ErrMissingPlugin;
    pipeline.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));

    const guint flags = decoding ? kPlayFlagAudio : kPlayFlagAudio | kPlayFlagSoftVolume;
    g_object_set(pipeline.get(), "uri", options.url.c_str(), "flags", flags, "buffer-size",
                 gint(std::min<unsigned int>(options.bufferBytes, G_MAXINT)), "audio-sink", sinkBin.get(), nullptr);
    ConnectSourceSetup(pipeline.get(), &options.source);

    g_autoptr(GstPad) pad = gst_element_get_static_pad(sinkBin.get(), "sink");
    if (pad)
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                          OnBufferArrives, &lastBufferUs, nullptr);
    if (pad && !decoding)
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnSamplesArrive, &ring, nullptr);
    bus.reset(gst_element_get_bus(pipeline.get()));
    return Ok;
}

Result Stream::Start()
{
    openedAtUs = g_get_monotonic_time();
    if (gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        // The cause, when there is one, is already on the bus.
        Update();
        if (phase != Phase::Failed)
            Fail(ErrInternal);
    }
    return Ok;
}

Result Stream::WaitUntilOpen()
{
    const std::int64_t deadline = openedAtUs + options.source.timeoutMs * kUsPerMs + kPrerollAllowanceUs;
    while (Opening()) {
        const std::int64_t left = deadline - g_get_monotonic_time();
        g_autoptr(GstMessage) message
            = left > 0 ? gst_bus_timed_pop(bus.get(), GstClockTime(left) * GST_USECOND) : nullptr;
        if (!message) {
            Fail(ErrTimeout);
            break;
        }
        Handle(message);
    }
    if (phase == Phase::Failed)
        return error;

    // Prerolled and held: the PCM flows from the first decoded block on once it plays.
    FixPcmFormat(sinkBin.get(), rate, channels);
    pcm.frameBytes = static_cast<unsigned int>(channels) * 2;
    return Ok;
}

void Stream::Update()
{
    for (int i = 0; i < kMaxMessagesPerUpdate && bus; ++i) {
        g_autoptr(GstMessage) message = gst_bus_pop(bus.get());
        if (!message)
            break;
        Handle(message);
    }
    CheckConnectLimit();
}

void Stream::Handle(GstMessage* message)
{
    if (phase == Phase::Failed || phase == Phase::Stopped)
        return;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR:
        OnError(message);
        break;
    case GST_MESSAGE_EOS:
        OnEndOfStream();
        break;
    case GST_MESSAGE_BUFFERING:
        OnBuffering(message);
        break;
    case GST_MESSAGE_ELEMENT:
        OnElement(message);
        break;
    case GST_MESSAGE_TAG:
        OnTag(message);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline.get()))
            OnPrerolled();
        break;
    case GST_MESSAGE_STREAM_START:
        // The next track of a chained stream: its own tags follow.
        tags.erase(kTagTitle);
        tags.erase(kTagArtist);
        break;
    default:
        break;
    }
}

void Stream::OnError(GstMessage* message)
{
    ErrorContext context = answer;
    context.headersSeen = headersSeen;
    context.proxySet = options.source.proxy.IsSet();
    context.bytesReceived = BytesReceived(pipeline.get());
    const Result result = ResultOfErrorMessage(message, context);
    std::string cause = DescribeErrorMessage(message);
    if (!answer.foundType.empty())
        cause += ", the data typed as " + answer.foundType;
    if (phase != Phase::Playing) {
        Fail(result, cause);
    } else if (lost == Ok) {
        qCDebug(lcSound, "stream %s lost: %s (%s)", UrlForLog(options.url).c_str(), ErrorText(result), cause.c_str());
        lost = result;
        ring.Clear();
    }
}

void Stream::OnEndOfStream()
{
    // A live stream has no end: an end before or while playing is a failure.
    if (phase != Phase::Playing) {
        Fail(ErrStreamEnded);
    } else if (lost == Ok) {
        qCDebug(lcSound, "stream %s lost: the server ended it", UrlForLog(options.url).c_str());
        lost = ErrStreamEnded;
        ring.Clear();
    }
}

void Stream::OnBuffering(GstMessage* message)
{
    gint value = 0;
    gst_message_parse_buffering(message, &value);
    percent = static_cast<unsigned int>(std::clamp(value, 0, kFullPercent));
    bufferingSeen = true;
    // Once playing, the level only shows: a live stream's buffer dips and refills by
    // itself, and pausing for it would break the sound at every dip.
    CheckReady();
}

void Stream::OnElement(GstMessage* message)
{
    if (std::string found = MissingPluginTypeOf(message); !found.empty())
        answer.foundType = std::move(found);
    if (const unsigned int noAnswer = NoAnswerStatusOf(message))
        answer.noAnswerStatus = noAnswer;
    const std::optional<HttpAnswer> http = HttpAnswerOf(message);
    if (!http)
        return;
    headersSeen = true;
    answer.contentType = http->contentType;
    if (phase == Phase::Connecting)
        phase = Phase::Buffering;
    if (http->bitrate)
        tags[kTagBitrate] = *http->bitrate;
}

void Stream::OnTag(GstMessage* message)
{
    g_autoptr(GstTagList) list = nullptr;
    gst_message_parse_tag(message, &list);
    if (!list)
        return;
    const std::pair<const char*, const char*> wanted[] = {{GST_TAG_TITLE, kTagTitle}, {GST_TAG_ARTIST, kTagArtist}};
    for (const auto& [gstName, name] : wanted) {
        g_autofree gchar* value = nullptr;
        if (gst_tag_list_get_string_index(list, gstName, 0, &value) && value)
            tags[name] = value;
    }
}

void Stream::OnPrerolled()
{
    if (!Opening())
        return;
    g_autoptr(GstElement) formatElement = decoding ? gst_bin_get_by_name(GST_BIN(sinkBin.get()), "pcmsink")
                                                   : GST_ELEMENT(gst_object_ref(sinkBin.get()));
    const bool known = formatElement && ReadFormat(formatElement, rate, channels);
    if (!known) {
        Fail(ErrFormat, DescribeStreamsFound(pipeline.get()));
        return;
    }
    prerolled = true;
    CheckReady();
}

void Stream::CheckReady()
{
    const bool bufferFull = decoding || !bufferingSeen || percent >= kFullPercent;
    if (Opening() && prerolled && bufferFull)
        phase = Phase::Ready;
}

void Stream::CheckConnectLimit()
{
    if (phase != Phase::Connecting)
        return;
    if (g_get_monotonic_time() - openedAtUs > options.source.timeoutMs * kUsPerMs + kConnectMarginUs)
        Fail(ErrTimeout);
}

bool Stream::RunningTime(std::uint64_t& ns) const
{
    const std::int64_t nowUs = g_get_monotonic_time();
    if (clockReadUs != 0 && nowUs - clockReadUs < kOneReadingUs) {
        ns = runningTimeRead;
        return true;
    }
    g_autoptr(GstClock) clock = gst_element_get_clock(pipeline.get());
    if (!clock)
        return false;
    const GstClockTime now = gst_clock_get_time(clock);
    const GstClockTime base = gst_element_get_base_time(pipeline.get());
    ns = now > base ? now - base : 0;
    clockReadUs = nowUs;
    runningTimeRead = ns;
    return true;
}

void Stream::Fail(Result result, const std::string& cause)
{
    const std::string because = cause.empty() ? std::string() : " (" + cause + ")";
    qCDebug(lcSound, "stream %s failed: %s%s", UrlForLog(options.url).c_str(), ErrorText(result), because.c_str());
    phase = Phase::Failed;
    error = result;
    ring.Clear();
    if (pipeline)
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);  // ends the network work at once
}

bool Stream::Stalled() const
{
    return g_get_monotonic_time() - lastBufferUs.load() > kStallUs;
}

// The network buffer is empty and the output has played all the sound that came: the
// decoder waits for data. A link slower than the stream trickles buffers to the output,
// so it never stalls, but it runs dry.
bool Stream::RanDry() const
{
    if (decoding || !bufferingSeen || percent > 0)
        return false;
    std::uint64_t now = 0;
    return RunningTime(now) && ring.EndTime() <= now;
}

Result Stream::Status(OpenState& state, unsigned int& percentOut, bool& starving) const
{
    percentOut = phase == Phase::Failed || phase == Phase::Stopped ? 0 : percent;
    starving = false;
    switch (phase) {
    case Phase::Failed:
        state = OpenError;
        return error;
    case Phase::Stopped:
        state = OpenReady;
        return Ok;
    case Phase::Connecting:
        state = OpenConnecting;
        return Ok;
    case Phase::Buffering:
        state = OpenBuffering;
        return Ok;
    case Phase::Ready:
        state = OpenReady;
        return Ok;
    case Phase::Playing:
        break;
    }
    // Starving is measured where the sound leaves: nothing more to come, nothing arrived
    // lately, or all that came was played and the buffer is empty.
    starving = lost != Ok || Stalled() || RanDry();
    state = starving ? OpenBuffering : OpenStreaming;
    return Ok;
}

Result Stream::Play()
{
    if (phase == Phase::Playing)
        return Ok;
    if (phase != Phase::Ready)
        return ErrNotReady;
    lastBufferUs = g_get_monotonic_time();
    clockReadUs = 0;  // the running time starts again
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        Fail(ErrOutput);
        return error;
    }
    phase = Phase::Playing;
    return Ok;
}

Result Stream::Hold()
{
    if (phase == Phase::Ready)
        return Ok;
    if (phase != Phase::Playing)
        return ErrNotReady;
    if (gst_element_set_state(pipeline.get(), GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        Fail(ErrOutput);
        return error;
    }
    phase = Phase::Ready;
    return Ok;
}

void Stream::Stop()
{
    if (phase == Phase::Stopped)
        return;
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    phase = Phase::Stopped;
    ring.Clear();
}

void Stream::SetVolume(float volume)
{
    // A decoding stream's PCM is taken before any volume: its channel stays silent by design.
    if (!decoding)
        g_object_set(pipeline.get(), "volume", gdouble(volume), nullptr);
}

bool Stream::Tag(std::string_view name, std::string& value) const
{
    const auto found = tags.find(Lower(name));
    if (found == tags.end())
        return false;
    value = found->second;
    return true;
}

// The newest kBlockFrames of channel at the running time now into block, and the analyser
// for it; null when there is nothing to analyse (nothing heard, too few frames yet), with
// the result saying why not.
BandAnalyser* Stream::HeldBlock(int channel, std::span<float> block, Result& result) const
{
    result = Ok;
    if (decoding || channels == 0)
        result = ErrNotReady;
    else if (channel >= channels || channel >= SampleRing::kMaxChannels)
        result = ErrNoSuchChannel;
    std::uint64_t now = 0;
    // Not playing or no longer: nothing is heard, silence.
    if (result != Ok || phase != Phase::Playing || lost != Ok || !RunningTime(now) || !ring.Read(channel, now, block))
        return nullptr;
    if (!analyser)
        analyser = std::make_unique<BandAnalyser>();
    return analyser.get();
}

Result Stream::Spectrum(int channel, std::span<float> out) const
{
    std::fill(out.begin(), out.end(), 0.0f);
    float block[BandAnalyser::kBlockFrames];
    Result result = Ok;
    if (BandAnalyser* bands = HeldBlock(channel, block, result))
        bands->Analyse(block, out);
    return result;
}

Result Stream::LowestBand(int channel, float& value) const
{
    float block[BandAnalyser::kBlockFrames];
    Result result = Ok;
    const BandAnalyser* bands = HeldBlock(channel, block, result);
    value = bands ? bands->LowestBand(block) : 0.0f;
    return result;
}

}  // namespace sound
