#pragma once
// The playback sound system of the whole run.
#include "platform/sound/sound.h"

#include <QString>

extern sound::SystemHandle AudioSystem;
// The result of the last call on the system that start-up looks at.
extern int AudioResult;
constexpr int AudioSystemChannels = 16;

// Begins the sound library's start on a worker thread, so that it overlaps the window's
// build; CreateAudioSystem waits for it and reports its failure.
void StartAudioSystemInBackground();
// Creates and initialises the system with 16 channels; 0 on success, else the
// result code, with the library's English text in errorText.
int CreateAudioSystem(QString& errorText);
void ReleaseAudioSystem();
// Lets the sound system handle what is pending (called after every event).
void UpdateAudioSystem();
// Hands the proxy text "user:password@host:port" to the system.
void SetAudioSystemProxy(const QString& proxy);
