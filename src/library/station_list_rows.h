#pragma once
// Which rows the station list shows under a filter or a search, apart from showing
// them: FillStationList and SearchStations hand these rows to StationListBatch. Each
// row is StationRow of its record (library/station_rows.h). The rows come from
// StationRecordMap, StationRecordArray and RecentlyPlayedList; no gadget is touched.
#include "platform/gui/list_box.h"

#include <QString>

#include <vector>

// The text that lists one station picked at random instead of searching.
inline const QString RandomPickQuery = QStringLiteral("*42*");

// The rows of a filter, a row of GenreFilterCombo (ui/station_filters.h):
// - all stations, in map order;
// - newest station file first (the only one that reads the disk: each file's time);
// - rated 5, then rated 4 (each in map order; ratings 0..3 never show);
// - RecentlyPlayedList from the front;
// - StationRecordArray in its order, after one more ShuffleArray of it;
// - genres 1..24, in map order.
// Any other number lists nothing. favouritesOnly keeps the favourites alone.
// Effects, part of the behaviour: "(Random)" shuffles StationRecordArray further from
// where the last one left it, and "(My Playlist)" removes from RecentlyPlayedList the
// names that have no record any more, with favourites only too.
std::vector<gui::ListRow> StationListRows(bool favouritesOnly, int filter);

// The rows of a search, in map order: every station whose name contains the query in
// any letter case (Unicode simple case mapping; an empty query matches all). The query
// RandomPickQuery gives one station drawn with RandomInt (none from an empty library).
std::vector<gui::ListRow> SearchRows(const QString& query);
