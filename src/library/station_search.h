#pragma once
// Searching the station list by name, from the text typed into the filter combo.
#include <QString>

// Lists the rows of SearchRows(query) (library/station_list_rows.h: name matches in any
// letter case, or one station at random for RandomPickQuery) and switches the list to
// all stations. The selection, the focus and the now-playing button stay as they were.
void SearchStations(const QString& query);
// Shows ListModeButton's face for list mode 0 (all) or 1 (favourites only).
void ShowListModeButton(int mode);
