/*
 * Owns a recording's own sound system, its muted stream channel and its encoder. TuneTo opens the
 * stream paused and makes a fresh encoder; InitEncoder opens the encoder's file. StartEncoding
 * publishes the encoder before unpausing, so decoded blocks pass through FeedRecorder into Write.
 * StopEncoding detaches and finishes the encoder, Close stops the stream and ReleaseSystem
 * releases the system.
 */
#include "audio/recording_controller.h"

#include "audio/audio_logging.h"
#include "audio/recorder/encoder.h"

namespace {

constexpr int RecordChannelIndex = 0;

// The sound layer's callback hands the sound's handle; the recorder does not look at it.
int FeedRecorder(sound::SoundHandle sound, const void* data, unsigned int length)
{
    return EncoderPcmReadCallback(sound.id, data, length);
}

}  // namespace

std::unique_ptr<TFMODController> TFMODController::Create()
{
    std::unique_ptr<TFMODController> controller(new TFMODController());
    // When creation fails, the unique_ptr destroys the partly made controller and no controller is
    // returned.
    if (sound::CreateSystem(controller->fmSystem) != sound::Ok || controller->fmSystem.IsEmpty())
        return nullptr;
    sound::InitSystem(controller->fmSystem, Channels);  // its result is not looked at
    return controller;
}

TFMODController::~TFMODController()
{
    // The encoder goes first. Its destructor stops it, so it is detached from the callback before
    // the stream feeding it is released.
    DeleteFModEncoder(Encoder);
    Encoder = nullptr;
    Close();
    ReleaseSystem();
}

sound::SoundHandle TFMODController::_CreateStreamURL2(sound::SystemHandle system, const QString& url)
{
    sound::SoundHandle sound;
    // Any failure gives an empty handle, which TuneTo checks.
    if (sound::CreateDecodingStream(system, url.toUtf8().toStdString(), FeedRecorder, sound) != sound::Ok)
        return {};
    return sound;
}

int TFMODController::TuneTo(const QString& url)
{
    CloseStation();
    fmSound = _CreateStreamURL2(fmSystem, url);
    if (fmSound.IsEmpty())
        return 0;
    sound::GetSoundChannels(fmSound, fmInChannelCount);
    // Paused until StartEncoding has published the encoder: the server's burst is decoded
    // as fast as it arrives, and the file begins with its first block.
    if (sound::PlaySound(fmSystem, RecordChannelIndex, fmSound, fmChannel, true) != sound::Ok || fmChannel.IsEmpty()) {
        fmChannel = {};
        return 0;
    }
    sound::SetChannelVolume(fmChannel, 0.0f);  // the second connection is never heard
    sound::GetChannelFrequency(fmChannel, fmInFrequency);
    // Each successful tuning deletes the previous encoder, whose destructor stops it, and makes a
    // new one for InitEncoder.
    DeleteFModEncoder(Encoder);
    Encoder = CreateFModEncoder();
    return 1;
}

int TFMODController::InitEncoder(int type, const std::string& path, float quality)
{
    if (!Encoder)
        return 0;
    const int started = Encoder->Init(type, path, fmInChannelCount, fmInFrequency, quality);
    if (started == 0)
        qCDebug(lcAudio, "recording to %s not started: the encoder (codec %d) refused %d channels at %g Hz or the file",
                path.c_str(), type, fmInChannelCount, double(fmInFrequency));
    return started;
}

void TFMODController::StartEncoding()
{
    if (Encoder)
        Encoder->Start();
    // Unpausing comes after Start, so the first decoded block already finds the encoder published
    // instead of being counted as dropped.
    if (!fmChannel.IsEmpty())
        sound::SetChannelPaused(fmChannel, false);
}

void TFMODController::StopEncoding()
{
    if (Encoder)
        Encoder->Stop();
}

int TFMODController::WriteError() const
{
    return Encoder ? Encoder->WriteError() : 0;
}

void TFMODController::SyncAlongside(int logFd)
{
    if (Encoder)
        Encoder->SyncAlongside(logFd);
}

void TFMODController::CloseStation()
{
    if (!fmChannel.IsEmpty())
        sound::StopChannel(fmChannel);
    if (!fmSound.IsEmpty())
        sound::ReleaseSound(fmSound);
}

void TFMODController::Close()
{
    CloseStation();
}

void TFMODController::SetProxy(const QString& proxyText)
{
    sound::SetNetworkProxy(fmSystem, proxyText.toUtf8().toStdString());
}

void TFMODController::UpdateSystem()
{
    if (!fmSystem.IsEmpty())
        sound::UpdateSystem(fmSystem);
}

void TFMODController::ReleaseSystem()
{
    if (!fmSystem.IsEmpty())
        sound::ReleaseSystem(fmSystem);
    // The handles are cleared even when the system was empty. A later Close or ReleaseSystem then
    // has nothing left to stop or release.
    fmSystem = {};
    fmSound = {};
    fmChannel = {};
}
