// Systems, sounds and channels behind their handles.
#include "platform/sound/sound.h"

#include "platform/sound/handle_table.h"
#include "platform/sound/network_text.h"
#include "platform/sound/runtime.h"
#include "platform/sound/stream.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sound {

namespace {

// The largest maxChannels InitSystem accepts, and so the largest size of channelSlots.
constexpr int kMaxChannels = 4093;

struct SystemState {
    bool initialised = false;
    unsigned int bufferBytes = kDefaultStreamBufferBytes;
    int timeoutMs = kDefaultNetworkTimeoutMs;
    ProxySettings proxy;
    bool proxyRefused = false;                // the last proxy text set could not be used
    // Empty until InitSystem sizes it.
    std::vector<std::uint64_t> channelSlots;  // channel id per index, 0 when free
    // Ids of the sounds opened on this system; ReleaseSystem releases each one.
    std::vector<std::uint64_t> sounds;
};

struct SoundState {
    std::uint64_t system = 0;
    // The channel it plays on, 0 when none.
    std::uint64_t channel = 0;
    std::unique_ptr<Stream> stream;
};

struct ChannelState {
    std::uint64_t system = 0;
    std::uint64_t sound = 0;
    // Its slot in the system's channelSlots.
    int index = 0;
};

HandleTable<SystemState>& Systems()
{
    // Function-local statics, so each table is built on first use.
    static HandleTable<SystemState> table;
    return table;
}

HandleTable<SoundState>& Sounds()
{
    static HandleTable<SoundState> table;
    return table;
}

HandleTable<ChannelState>& Channels()
{
    static HandleTable<ChannelState> table;
    return table;
}

Result FindInitialised(SystemHandle handle, SystemState*& system)
{
    // system is set even when the result is ErrNotInitialised.
    system = Systems().Find(handle.id);
    if (!system)
        return ErrBadHandle;
    return system->initialised ? Ok : ErrNotInitialised;
}

// A system that may open streams: initialised, and not waiting for a usable proxy.
Result FindOpenable(SystemHandle handle, SystemState*& system)
{
    const Result result = FindInitialised(handle, system);
    if (result != Ok)
        return result;
    return system->proxyRefused ? ErrProxyUnusable : Ok;
}

Result FindStream(SoundHandle handle, Stream*& stream)
{
    SoundState* sound = Sounds().Find(handle.id);
    // A sound entry without a stream counts as a bad handle.
    stream = sound ? sound->stream.get() : nullptr;
    return stream ? Ok : ErrBadHandle;
}

Result FindChannelStream(ChannelHandle handle, Stream*& stream)
{
    stream = nullptr;
    ChannelState* channel = Channels().Find(handle.id);
    // A channel whose sound is gone is also a bad handle.
    return channel ? FindStream(SoundHandle{channel->sound}, stream) : ErrBadHandle;
}

// Frees the channel's slot and its link from the sound; the stream itself is untouched.
void DropChannel(std::uint64_t id)
{
    std::unique_ptr<ChannelState> channel = Channels().Remove(id);
    if (!channel)
        return;
    if (SystemState* system = Systems().Find(channel->system))
        system->channelSlots[static_cast<std::size_t>(channel->index)] = 0;
    if (SoundState* sound = Sounds().Find(channel->sound))
        sound->channel = 0;
}

void StopChannelById(std::uint64_t id)
{
    if (ChannelState* channel = Channels().Find(id)) {
        if (SoundState* sound = Sounds().Find(channel->sound))
            sound->stream->Stop();
    }
    DropChannel(id);
}

StreamOptions OptionsOf(const SystemState& system, const std::string& url)
{
    StreamOptions options;
    options.url = url;
    options.bufferBytes = system.bufferBytes;
    options.source.timeoutMs = system.timeoutMs;
    options.source.proxy = system.proxy;
    return options;
}

Result PickSlot(const SystemState& system, int channelIndex, int& slot)
{
    // An explicit index may already be taken; PlaySound then stops the channel in it.
    if (channelIndex != kAnyFreeChannel) {
        if (channelIndex < 0 || channelIndex >= static_cast<int>(system.channelSlots.size()))
            return ErrInvalidParam;
        slot = channelIndex;
        return Ok;
    }
    // kAnyFreeChannel takes the lowest free slot.
    const auto free = std::find(system.channelSlots.begin(), system.channelSlots.end(), 0);
    if (free == system.channelSlots.end())
        return ErrNoFreeChannel;
    slot = static_cast<int>(free - system.channelSlots.begin());
    return Ok;
}

}  // namespace

void StartLibraryInBackground()
{
    StartRuntimeInBackground();
}

Result CreateSystem(SystemHandle& system)
{
    // The system only exists here; InitSystem must succeed before streams can open.
    system.id = Systems().Add(std::make_unique<SystemState>());
    return Ok;
}

Result InitSystem(SystemHandle handle, int maxChannels)
{
    SystemState* system = Systems().Find(handle.id);
    if (!system)
        return ErrBadHandle;
    if (system->initialised)
        return ErrAlreadyInitialised;
    // Checked before the runtime starts, so a bad count costs nothing.
    if (maxChannels < 1 || maxChannels > kMaxChannels)
        return ErrInvalidParam;
    // StartRuntime waits for a background start already begun; the sink is checked on every init,
    // since its description may not make a sink.
    Result result = StartRuntime();
    if (result == Ok)
        result = CheckAudioSink();
    if (result != Ok)
        return result;
    // Slots are sized only on success, so a failed init can be tried again.
    system->channelSlots.assign(static_cast<std::size_t>(maxChannels), 0);
    system->initialised = true;
    return Ok;
}

Result SetNetworkProxy(SystemHandle handle, std::string_view proxyText)
{
    SystemState* system = Systems().Find(handle.id);
    if (!system)
        return ErrBadHandle;
    ProxySettings proxy;
    // An empty text clears the proxy and is accepted. An unusable one also leaves the proxy empty,
    // and marks the system so that FindOpenable refuses new streams until a usable or empty text
    // is set.
    system->proxyRefused = !proxyText.empty() && !ParseProxyText(proxyText, proxy);
    system->proxy = std::move(proxy);
    return system->proxyRefused ? ErrProxyUnusable : Ok;
}

Result SetStreamBufferSize(SystemHandle handle, unsigned int bytes)
{
    SystemState* system = Systems().Find(handle.id);
    if (!system)
        return ErrBadHandle;
    if (bytes == 0)
        return ErrInvalidParam;
    // Like the timeout and proxy, it may be set before InitSystem and is read only when a stream
    // opens.
    system->bufferBytes = bytes;
    return Ok;
}

Result SetNetworkTimeout(SystemHandle handle, int milliseconds)
{
    SystemState* system = Systems().Find(handle.id);
    if (!system)
        return ErrBadHandle;
    if (milliseconds < 1)
        return ErrInvalidParam;
    system->timeoutMs = milliseconds;
    return Ok;
}

Result UpdateSystem(SystemHandle handle)
{
    SystemState* system = nullptr;
    const Result result = FindInitialised(handle, system);
    if (result != Ok)
        return result;
    // Ids whose sound is gone are skipped.
    for (std::uint64_t id : system->sounds) {
        if (SoundState* sound = Sounds().Find(id))
            sound->stream->Update();
    }
    return Ok;
}

Result ReleaseSystem(SystemHandle& handle)
{
    const std::uint64_t id = handle.id;
    // The caller's handle is cleared first, even when it is unknown.
    handle = SystemHandle{};
    SystemState* system = Systems().Find(id);
    if (!system)
        return ErrBadHandle;
    // A copy is walked because ReleaseSound erases from system->sounds.
    for (std::uint64_t soundId : std::vector<std::uint64_t>(system->sounds)) {
        SoundHandle sound{soundId};
        ReleaseSound(sound);
    }
    Systems().Remove(id);
    return Ok;
}

Result CreateStream(SystemHandle handle, std::string_view url, SoundHandle& sound)
{
    // Cleared first, so every failure leaves an empty handle.
    sound = SoundHandle{};
    SystemState* system = nullptr;
    Result result = FindOpenable(handle, system);
    if (result != Ok)
        return result;
    std::string normalised;
    if (!NormaliseStreamUrl(url, normalised))
        return ErrUnsupportedUrl;
    std::unique_ptr<Stream> stream;
    // The sound's handle is made only once the stream has opened.
    result = Stream::OpenPlayback(OptionsOf(*system, normalised), stream);
    if (result != Ok)
        return result;
    auto state = std::make_unique<SoundState>();
    state->system = handle.id;
    state->stream = std::move(stream);
    sound.id = Sounds().Add(std::move(state));
    system->sounds.push_back(sound.id);
    return Ok;
}

Result CreateDecodingStream(SystemHandle handle, std::string_view url, PcmReadCallback callback, SoundHandle& sound)
{
    sound = SoundHandle{};
    SystemState* system = nullptr;
    Result result = FindOpenable(handle, system);
    if (result != Ok)
        return result;
    if (!callback)
        return ErrInvalidParam;
    std::string normalised;
    if (!NormaliseStreamUrl(url, normalised))
        return ErrUnsupportedUrl;
    // The callback is handed the sound's handle, so the handle exists before the stream.
    auto owned = std::make_unique<SoundState>();
    owned->system = handle.id;
    SoundState* state = owned.get();
    // On failure below the id is removed again, so no half-made sound stays in the table.
    const std::uint64_t id = Sounds().Add(std::move(owned));
    result = Stream::OpenDecoding(OptionsOf(*system, normalised), callback, SoundHandle{id}, state->stream);
    if (result != Ok) {
        Sounds().Remove(id);
        return result;
    }
    system->sounds.push_back(id);
    sound.id = id;
    return Ok;
}

Result GetOpenState(SoundHandle handle, OpenState& state, unsigned int& percentBuffered, bool& starving)
{
    Stream* stream = nullptr;
    if (FindStream(handle, stream) != Ok)
        return ErrBadHandle;
    return stream->Status(state, percentBuffered, starving);
}

Result GetSoundTag(SoundHandle handle, std::string_view name, std::string& data)
{
    Stream* stream = nullptr;
    if (FindStream(handle, stream) != Ok)
        return ErrBadHandle;
    return stream->Tag(name, data) ? Ok : ErrTagNotFound;
}

Result GetSoundChannels(SoundHandle handle, int& channels)
{
    Stream* stream = nullptr;
    if (FindStream(handle, stream) != Ok)
        return ErrBadHandle;
    channels = stream->Channels();
    // 0 channels until the stream knows them, reported as ErrNotReady.
    return channels > 0 ? Ok : ErrNotReady;
}

Result ReleaseSound(SoundHandle& handle)
{
    const std::uint64_t id = handle.id;
    handle = SoundHandle{};
    SoundState* sound = Sounds().Find(id);
    if (!sound)
        return ErrBadHandle;
    // The channel goes first, so its slot is free before the stream is destroyed.
    DropChannel(sound->channel);
    if (SystemState* system = Systems().Find(sound->system))
        std::erase(system->sounds, id);
    Sounds().Remove(id);  // stops the pipeline; after this no PCM callback runs
    return Ok;
}

Result PlaySound(SystemHandle systemHandle, int channelIndex, SoundHandle soundHandle, ChannelHandle& channel,
                 bool paused)
{
    channel = ChannelHandle{};
    SystemState* system = nullptr;
    Result result = FindInitialised(systemHandle, system);
    if (result != Ok)
        return result;
    SoundState* sound = Sounds().Find(soundHandle.id);
    if (!sound || !sound->stream)
        return ErrBadHandle;
    // A sound can only play on the system that opened it.
    if (sound->system != systemHandle.id)
        return ErrInvalidParam;

    // A stream plays on one channel at a time: playing it again moves it to a new handle.
    int slot = 0;
    const ChannelState* own = Channels().Find(sound->channel);
    // Replaying a sound already on a channel, with any slot allowed, keeps its own slot: a sound
    // on slot 2 stays on slot 2.
    if (own && channelIndex == kAnyFreeChannel)
        slot = own->index;
    else if ((result = PickSlot(*system, channelIndex, slot)) != Ok)
        return result;
    // The stream changes state before any table does, so a failure leaves the old channel as it
    // was.
    result = paused ? sound->stream->Hold() : sound->stream->Play();
    if (result != Ok)
        return result;
    // The old channel handle becomes invalid. If the chosen slot still holds another sound's
    // channel, that sound is stopped.
    DropChannel(sound->channel);
    if (const std::uint64_t previous = system->channelSlots[static_cast<std::size_t>(slot)])
        StopChannelById(previous);

    auto state = std::make_unique<ChannelState>();
    state->system = systemHandle.id;
    state->sound = soundHandle.id;
    state->index = slot;
    channel.id = Channels().Add(std::move(state));
    system->channelSlots[static_cast<std::size_t>(slot)] = channel.id;
    sound->channel = channel.id;
    // Each play starts at full volume.
    sound->stream->SetVolume(1.0f);
    return Ok;
}

Result SetChannelVolume(ChannelHandle handle, float volume)
{
    Stream* stream = nullptr;
    if (FindChannelStream(handle, stream) != Ok)
        return ErrBadHandle;
    // NaN is refused; other values are clamped, so 1.5 becomes 1.
    if (std::isnan(volume))
        return ErrInvalidParam;
    stream->SetVolume(std::clamp(volume, 0.0f, 1.0f));
    return Ok;
}

Result SetChannelPaused(ChannelHandle handle, bool paused)
{
    Stream* stream = nullptr;
    if (FindChannelStream(handle, stream) != Ok)
        return ErrBadHandle;
    return paused ? stream->Hold() : stream->Play();
}

Result IsChannelPlaying(ChannelHandle handle, bool& playing)
{
    Stream* stream = nullptr;
    // A channel counts as playing while its handle exists, paused or not; stopping it removes the
    // handle.
    playing = FindChannelStream(handle, stream) == Ok;
    return playing ? Ok : ErrBadHandle;
}

Result GetChannelFrequency(ChannelHandle handle, float& frequency)
{
    Stream* stream = nullptr;
    if (FindChannelStream(handle, stream) != Ok)
        return ErrBadHandle;
    frequency = static_cast<float>(stream->Rate());
    // A rate of 0 is reported as frequency 0 with ErrNotReady.
    return stream->Rate() > 0 ? Ok : ErrNotReady;
}

Result GetChannelSpectrum(ChannelHandle handle, std::span<float> values, int channelOffset)
{
    // Zeroed before any check, so every failure returns zeros.
    std::fill(values.begin(), values.end(), 0.0f);
    Stream* stream = nullptr;
    if (FindChannelStream(handle, stream) != Ok)
        return ErrBadHandle;
    // The offset picks one of the two channels the sample ring keeps.
    if (values.size() != kSpectrumBands || channelOffset < 0 || channelOffset > 1)
        return ErrInvalidParam;
    return stream->Spectrum(channelOffset, values);
}

Result GetChannelLowestBand(ChannelHandle handle, int channelOffset, float& value)
{
    value = 0.0f;
    Stream* stream = nullptr;
    if (FindChannelStream(handle, stream) != Ok)
        return ErrBadHandle;
    if (channelOffset < 0 || channelOffset > 1)
        return ErrInvalidParam;
    return stream->LowestBand(channelOffset, value);
}

Result StopChannel(ChannelHandle& handle)
{
    const std::uint64_t id = handle.id;
    handle = ChannelHandle{};
    // The caller's handle is cleared even when it is unknown.
    if (!Channels().Find(id))
        return ErrBadHandle;
    StopChannelById(id);
    return Ok;
}

}  // namespace sound
