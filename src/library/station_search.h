#pragma once
// Searching the station list by name, from the text typed into the filter combo.
#include <QString>

// The text that lists one station picked at random instead of searching.
inline const QString RandomPickQuery = QStringLiteral("*42*");

// Lists, in map order, every station whose name contains the query in any letter case
// (an empty query lists all), and switches the list to all stations. The selection,
// the focus and the now-playing button stay as they were.
void SearchStations(const QString& query);
// Shows ListModeButton's face for list mode 0 (all) or 1 (favourites only).
void ShowListModeButton(int mode);
