#include "audio/playback.h"

// Placeholder until playback lands.
QString CurrentStationFile;
QString CurrentStationName;
int CurrentGenre = 0;
QString CurrentGenreText;
QString CurrentStationHomepage;
QString CurrentStationHost;
int CurrentStationUrlCount = 0;
QString CurrentStreamUrl;
QString CurrentBitrateText;
int PlaybackMuted = 0;
int StreamPlaying = 0;
int ConnectInProgress = 0;

bool HaveStreamSound() { return false; }
bool HaveStreamChannel() { return false; }
void DropStreamAndChannel() {}
QString PickStationFile(const QString& file) { return file; }
void PlayStation(const QString&, int) {}
void StopPlayback() {}
void ToggleMute() {}
void ApplyStreamBufferSize(int) {}
void HandlePlayerEvent(const gui::Event&) {}
