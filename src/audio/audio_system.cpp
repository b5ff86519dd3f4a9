/*
 * Holds the run's one sound system handle and the result that start-up checks, and passes
 * creation, updates, proxy text and release on to the sound layer.
 */
#include "audio/audio_system.h"

sound::SystemHandle AudioSystem;
int AudioResult = 0;

void StartAudioSystemInBackground()
{
    sound::StartLibraryInBackground();
}

int CreateAudioSystem(QString& errorText)
{
    AudioResult = sound::CreateSystem(AudioSystem);
    // Without a system there is nothing to initialise; its creation's error is the report.
    if (AudioResult == sound::Ok)
        AudioResult = sound::InitSystem(AudioSystem, AudioSystemChannels);
    // errorText is set on success too, from the library's text for that code.
    errorText = QString::fromUtf8(sound::ErrorText(AudioResult));
    return AudioResult;
}

void ReleaseAudioSystem()
{
    sound::ReleaseSystem(AudioSystem);
}

void UpdateAudioSystem()
{
    sound::UpdateSystem(AudioSystem);
}

void SetAudioSystemProxy(const QString& proxy)
{
    const QByteArray text = proxy.toUtf8();
    sound::SetNetworkProxy(AudioSystem, std::string_view(text.constData(), size_t(text.size())));
}
