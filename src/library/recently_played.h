#pragma once
// The stations played in this run: upper-cased station file names, newest first, each
// at most once, at most 26.
#include <QString>
#include <QStringList>

inline constexpr int RecentlyPlayedMax = 26;

extern QStringList RecentlyPlayedList;

// A station starts playing: its name moves (or goes) to the front, and a list that
// was full loses its 26th entry.
void PushRecentlyPlayed(const QString& file);
// The same, unless the filter combo shows "(My Playlist)" at that moment (playing from
// that list leaves its order alone). PlayStation calls this.
void NoteStationPlayed(const QString& file);
