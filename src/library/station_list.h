#pragma once
// The station list: filling, filters, search and delete, and the events of its gadgets.
#include "library/recently_played.h"
#include "library/station_delete.h"
#include "library/station_list_fill.h"
#include "library/station_rows.h"
#include "library/station_search.h"

#include <QString>
namespace gui {
struct Event;
}

// StationListBox, GenreFilterCombo, NowPlayingButton, ListModeButton.
void HandleStationListEvent(const gui::Event& event);

// The extra text (station file name) of the selected row, "" when none.
QString SelectedStationRowFile();
// Selects the first row, from the top, whose text equals the name; false when none does.
bool SelectStationRowByText(const QString& name);
bool HasSelectedStationRow();
void FocusStationList();
