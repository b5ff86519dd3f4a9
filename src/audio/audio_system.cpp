#include "audio/audio_system.h"

// Placeholder until the sound layer lands.
int CreateAudioSystem(QString& errorText)
{
    errorText.clear();
    return 0;
}
void ReleaseAudioSystem() {}
void UpdateAudioSystem() {}
void SetAudioSystemProxy(const QString&) {}
