/*
 * Turns station records into list rows: the icon packs the clamped rating plus the favourite
 * offset, and the extra keeps the file name, which RefreshStationRowTip uses to find the record
 * again.
 */
#include "library/station_rows.h"

#include "settings/language_texts.h"

int RowIcon(int rating, int fav)
{
    // Rating 3 with any non-zero fav gives icon 3 + 6 = 9, and MarksOfIcon(9) gives back {3, 1}.
    return ClampRating(rating) + (fav != 0 ? FavouriteIconOffset : 0);
}

RowMarks MarksOfIcon(int icon)
{
    if (icon >= FavouriteIconOffset)
        return {icon - FavouriteIconOffset, 1};
    return {icon, 0};
}

gui::ListRow StationRow(const trecord& record)
{
    gui::ListRow row;
    row.text = record.name;
    row.icon = RowIcon(record.rating, record.fav);
    row.tooltip = GenreText(ClampGenre(record.genre));
    row.extra = record.filename;
    return row;
}

void RefreshStationRowTip(gui::ListBox* list, int row)
{
    if (!list || row < 0 || row >= list->RowCount())
        return;
    gui::ListRow shown = list->Row(row);
    const StationRecord record = FindStationRecord(shown.extra);
    shown.tooltip = record ? GenreText(ClampGenre(record->genre)) : QString();
    list->SetRow(row, shown);
}
