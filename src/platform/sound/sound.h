#pragma once
// The program's sound library: systems, network streams, channels, tags, spectrum,
// proxy and the PCM read callback, over GStreamer.
//
// Guarantees:
// - Every function runs on the GUI thread only; nothing here locks. The exceptions are
//   the PCM read callback of a decoding stream, which runs on a streaming thread, and
//   the library's one-time start, which StartLibraryInBackground may run on a worker.
// - Nothing changes behind the caller's back: messages from the streams are taken in
//   UpdateSystem only, so open state and tags move only there. The spectrum is computed
//   when it is read, from the newest decoded frames at the pipeline's running time, which
//   a playing stream keeps only while its spectrum is wanted. Reads within 10 ms of each
//   other (those of one drawn frame) share one reading of that time.
// - Handles carry a generation: a handle whose object was released (or replaced)
//   fails with ErrBadHandle and does nothing. Release and stop clear the caller's
//   handle, so releasing twice does nothing. Dropping a handle releases nothing.
// - Only http:// and https:// URLs are opened. A proxy password reaches the HTTP
//   source's property only: never a URI, never a log.
// - A system that was given a proxy text it cannot use opens nothing: no stream of it
//   goes out directly while the caller believes it goes through the proxy.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sound {

// Result codes. 0 is success; ErrorText gives the English text of each.
enum Result : int {
    Ok = 0,
    ErrBadHandle = 1,
    ErrInvalidParam = 2,
    ErrNotInitialised = 3,
    ErrAlreadyInitialised = 4,
    ErrInitFailed = 5,
    ErrMissingPlugin = 6,
    ErrOutput = 7,
    ErrUnsupportedUrl = 8,
    ErrHostNotFound = 9,
    ErrConnect = 10,
    ErrProxyConnect = 11,
    ErrTimeout = 12,
    ErrHttpNotFound = 13,
    ErrHttpUnauthorized = 14,
    ErrHttpForbidden = 15,
    ErrProxyAuth = 16,
    ErrHttpServer = 17,
    ErrHttp = 18,
    ErrTls = 19,
    ErrConnectionLost = 20,
    ErrStreamEnded = 21,
    ErrFormat = 22,
    ErrNetwork = 23,
    ErrNotReady = 24,
    ErrNoFreeChannel = 25,
    ErrTagNotFound = 26,
    ErrNoSuchChannel = 27,
    ErrInternal = 28,
    ErrProxyUnusable = 29,
    ErrWebPage = 30,
    ErrPlaylist = 31,
    ErrNoData = 32,
    ErrRedirectLoop = 33,
};

// "No errors." for 0, "Unknown error." for any code without a text (all above 95).
const char* ErrorText(int result);

// Open states of a stream, in the numbering the callers use.
enum OpenState : int {
    OpenReady = 0,
    OpenLoading = 1,
    OpenError = 2,
    OpenConnecting = 3,
    OpenBuffering = 4,
    OpenSeeking = 5,
    OpenStreaming = 6,
    OpenSetPosition = 7,
    OpenMax = 8,
};

struct SystemHandle {
    std::uint64_t id = 0;
    bool IsEmpty() const { return id == 0; }
    friend bool operator==(SystemHandle, SystemHandle) = default;
};
struct SoundHandle {
    std::uint64_t id = 0;
    bool IsEmpty() const { return id == 0; }
    friend bool operator==(SoundHandle, SoundHandle) = default;
};
struct ChannelHandle {
    std::uint64_t id = 0;
    bool IsEmpty() const { return id == 0; }
    friend bool operator==(ChannelHandle, ChannelHandle) = default;
};

constexpr int kAnyFreeChannel = -1;
constexpr int kSpectrumBands = 64;
constexpr unsigned int kDefaultStreamBufferBytes = 16384;
constexpr int kDefaultNetworkTimeoutMs = 5000;
// A decoding stream hands its PCM over in blocks of at most this many bytes, whole frames.
constexpr unsigned int kMaxPcmBlockBytes = 8192;

// Decoded sound of a decoding stream: signed 16-bit little-endian, interleaved, at most
// two channels, at the frequency and channel count fixed when the stream opened.
// Runs on a streaming thread; the return value is ignored.
using PcmReadCallback = int (*)(SoundHandle sound, const void* data, unsigned int length);

// Systems.
// Begins the library's one-time start (GStreamer and its plugins) on a worker thread, so
// it overlaps other start-up work; the first InitSystem waits for it and reports its
// result exactly as if it had run there. Without this call InitSystem starts it itself.
void StartLibraryInBackground();
Result CreateSystem(SystemHandle& system);
Result InitSystem(SystemHandle system, int maxChannels);
// "user:password@host:port" (user and password optional: "host:port"); "" sets none.
// Affects streams opened afterwards. A text that is no such proxy is refused with
// ErrProxyUnusable, and from then on every open of the system fails with that result
// until a usable proxy (or "") is set.
Result SetNetworkProxy(SystemHandle system, std::string_view proxyText);
// Bytes of network buffer that a stream fills before it is ready; later opens use it.
Result SetStreamBufferSize(SystemHandle system, unsigned int bytes);
// Limit for connecting and for a server that stops answering; later opens use it.
Result SetNetworkTimeout(SystemHandle system, int milliseconds);
// Takes the streams' messages: open state, buffering, tags, errors.
Result UpdateSystem(SystemHandle system);
// Releases the system with every sound and channel of it.
Result ReleaseSystem(SystemHandle& system);

// Streams.
// Starts opening without blocking; follow it with GetOpenState.
Result CreateStream(SystemHandle system, std::string_view url, SoundHandle& sound);
// Blocks until the stream is open (its format known), or failed, or the open limit
// passed. Its sound never reaches an audio output: the callback receives it, from the
// first decoded block on, while its channel plays unpaused.
Result CreateDecodingStream(SystemHandle system, std::string_view url, PcmReadCallback callback, SoundHandle& sound);
// Before play: OpenConnecting until the server answers, OpenBuffering while the network
// buffer fills, OpenReady once it is full; a failure gives OpenError with its cause as the
// result. While playing: OpenStreaming, or OpenBuffering with starving set when no sound
// reached the output lately, or the network buffer is empty and the output has played
// all the sound that came (a link slower than the stream), or the stream ended or lost
// its connection (it stays so).
Result GetOpenState(SoundHandle sound, OpenState& state, unsigned int& percentBuffered, bool& starving);
// The latest value of "icy-br", "TITLE" or "ARTIST" (names compare without case) as UTF-8.
Result GetSoundTag(SoundHandle sound, std::string_view name, std::string& data);
Result GetSoundChannels(SoundHandle sound, int& channels);
Result ReleaseSound(SoundHandle& sound);

// Channels.
// channelIndex kAnyFreeChannel takes a free one; a given index replaces what plays there.
// A paused channel holds its stream ready until SetChannelPaused(channel, false).
Result PlaySound(SystemHandle system, int channelIndex, SoundHandle sound, ChannelHandle& channel, bool paused = false);
Result SetChannelPaused(ChannelHandle channel, bool paused);
Result SetChannelVolume(ChannelHandle channel, float volume);
Result IsChannelPlaying(ChannelHandle channel, bool& playing);
Result GetChannelFrequency(ChannelHandle channel, float& frequency);
// kSpectrumBands linear magnitudes (0..1, lowest band first; a full-scale sine centred in
// a band reads about 1.0 there) of channel offset 0 (left) or 1 (right); values is
// zero-filled on any failure.
Result GetChannelSpectrum(ChannelHandle channel, std::span<float> values, int channelOffset);
// Band 0 of GetChannelSpectrum alone (the same value, with the same result), at a
// fraction of the cost of all 64; 0 on any failure.
Result GetChannelLowestBand(ChannelHandle channel, int channelOffset, float& value);
// Stops the stream behind the channel; the sound cannot play again, only be released.
Result StopChannel(ChannelHandle& channel);

}  // namespace sound
