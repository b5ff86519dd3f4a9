#pragma once
// Filling the station list by filter, and the button that leads back to the playing
// station.
#include "ui/station_filters.h"

// Shows the rows of StationListRows(favouritesOnly != 0, filter)
// (library/station_list_rows.h) in StationListBox, selects the first row named
// CurrentStationName (none when no row is), updates the now-playing button, and shows
// and focuses the list.
void FillStationList(int favouritesOnly, int filter);
// Disabled with tooltip "*" while no station name is known, else enabled with it.
void UpdateNowPlayingButton();
