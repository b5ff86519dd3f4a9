#pragma once
// The station list's gadgets: the station menu on a right click, playing a row, the
// filter combo (a chosen row filters, typed text searches), the list-mode button and
// the button back to the playing station.
namespace gui {
struct Event;
}

// Opens StationMenu for the selected row (row 0 when none is selected) at the given
// screen position; nothing on an empty list.
void OpenStationMenu(int globalX, int globalY);
// All stations <-> favourites only, keeping the chosen filter.
void ToggleListMode();
// Selects the playing station's row and shows the player page.
void ShowNowPlaying();
