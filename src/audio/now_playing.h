#pragma once
// The once-a-second now-playing update, the stall watchdog and the song history.
namespace gui { struct Event; }

extern int StreamStarveCount;
// How many starving seconds make the watchdog restart the station.
constexpr int StallRestartSeconds = 5;
void UpdateNowPlaying();
// PaneToggleButton, SongHistoryBox, ServerListBox.
void HandleNowPlayingEvent(const gui::Event& event);
