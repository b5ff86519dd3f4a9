#pragma once
// How a station record shows as a row of StationListBox: its name, its genre text as
// the tooltip, its file name as the extra, and the icon of its rating (+ 6 for a
// favourite) from the 12-cell row icon strip.
#include "library/station_record.h"
#include "platform/gui/list_box.h"

inline constexpr int FavouriteIconOffset = 6;

int RowIcon(int rating, int fav);
// The rating and favourite mark that a row's icon stands for.
struct RowMarks {
    int rating = 0;
    uint8_t fav = 0;
};
RowMarks MarksOfIcon(int icon);

gui::ListRow StationRow(const trecord& record);

// Re-sets one row's tooltip to its station's genre text ("" when the station has no
// record any more); text, flags, icon and extra stay.
void RefreshStationRowTip(gui::ListBox* list, int row);
