#include "audio/now_playing.h"

// Placeholder until now playing lands.
int StreamStarveCount = 0;
void UpdateNowPlaying() {}
void HandleNowPlayingEvent(const gui::Event&) {}
