#pragma once
// Playing a station: the current-station state, connect, volume, mute, stop, next, previous.
#include <QString>
namespace gui { struct Event; }

extern QString CurrentStationFile;
extern QString CurrentStationName;
extern int CurrentGenre;
extern QString CurrentGenreText;
extern QString CurrentStationHomepage;
extern QString CurrentStationHost;
extern int CurrentStationUrlCount;
extern QString CurrentStreamUrl;
extern QString CurrentBitrateText;
extern int PlaybackMuted;
extern int StreamPlaying;
extern int ConnectInProgress;

// Whether a stream and its channel exist.
bool HaveStreamSound();
bool HaveStreamChannel();
// Drops both without releasing the sound (it goes with the system at exit).
void DropStreamAndChannel();

QString PickStationFile(const QString& file);
void PlayStation(const QString& file, int serverNumber);
void StopPlayback();
void ToggleMute();
void ApplyStreamBufferSize(int choice);
// NextButton, PreviousButton, StopButton, MuteButton, PlayerPage, TitleLabel, StatusLabel,
// MeterLeft, MeterRight, VolumeTrack, VolumeKnob.
void HandlePlayerEvent(const gui::Event& event);
