#pragma once
// Filling the station list by filter, and the button that leads back to the playing
// station.
//
// Filters are the rows of GenreFilterCombo (ui/station_filters.h): all stations, newest
// station file first, rated 5 then rated 4, RecentlyPlayedList, random order, genres
// 1..24; any other number lists nothing. favouritesOnly keeps the favourites alone.
#include "ui/station_filters.h"

void FillStationList(int favouritesOnly, int filter);
// Disabled with tooltip "*" while no station name is known, else enabled with it.
void UpdateNowPlayingButton();
