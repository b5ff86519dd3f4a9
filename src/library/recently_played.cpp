/*
 * Records played station files in RecentlyPlayedList, newest first; NoteStationPlayed skips this
 * while the genre filter shows FilterMyPlaylist.
 */
#include "library/recently_played.h"

#include "library/simple_case.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"

QStringList RecentlyPlayedList;

void PushRecentlyPlayed(const QString& file)
{
    // Upper-cased keys make one entry of the same file in any letter case.
    const QString key = SimpleUpper(file);
    const qsizetype before = RecentlyPlayedList.size();
    RecentlyPlayedList.removeAll(key);
    // A full list of 26 without the key drops index 25 before the prepend, keeping 26. If the key
    // was already there, its removal leaves 25, so nothing more is dropped.
    if (before > RecentlyPlayedMax - 1 && RecentlyPlayedList.size() >= RecentlyPlayedMax)
        RecentlyPlayedList.removeAt(RecentlyPlayedMax - 1);
    RecentlyPlayedList.prepend(key);
}

void NoteStationPlayed(const QString& file)
{
    if (GenreFilterCombo && GenreFilterCombo->Selected() == FilterMyPlaylist)
        return;
    PushRecentlyPlayed(file);
}
