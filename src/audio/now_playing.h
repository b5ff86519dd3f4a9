#pragma once
// The once-a-second now-playing update, the stall watchdog's counter, the song
// history and the lower pane of the player page.
//
// Every second while a stream plays, the two status lines show for three seconds of
// ten the station (name, genre, bit rate and, when the buffer display is on, the
// buffer fill) and for the other seven the song the stream's tags announce. Each new
// song goes to the top of the song history and, while the program sits in the
// notification area, into the icon's tip and balloon. GUI thread only.
#include <QString>

namespace gui {
struct Event;
}

// Position in the ten-second cycle: 0..2 the station phase, 3..9 the song phase.
extern int StatusCycle;
// Station seconds in which the stream starved since the last shown buffer change.
extern int StreamStarveCount;
// Buffer fill last shown on the status line.
extern int ShownBufferPercent;
// Text last put on TitleLabel by the update (station name or artist).
extern QString ShownTitle;
// Song text assembled in the current song second.
extern QString CurrentSongText;
// Song text of the newest song-history row.
extern QString LastHistorySong;
// Title and artist last sent to the notification-area icon.
extern QString BalloonSongTitle;
extern QString BalloonSongArtist;

// How many starving seconds make the watchdog restart the station.
constexpr int StallRestartSeconds = 5;
// Rows the song history keeps.
constexpr int SongHistoryRows = 25;

void UpdateNowPlaying();
// The song history's newest row: inserted at the top, selected, with the time of day
// as its tooltip; the row beyond the 25th goes.
void AddSongHistoryRow(const QString& song);
// The host of a URL, with its port: what lies between "://" (or the start) and the
// first "/" or "?".
QString GetUrlHost(const QString& url);
// The lower pane's toggle between the song history and the server list.
void TogglePlayerPane();
// PaneToggleButton, SongHistoryBox (gadget menu: the search menu), ServerListBox
// (gadget menu: ServerListMenu; gadget action: play from that URL).
void HandleNowPlayingEvent(const gui::Event& event);
