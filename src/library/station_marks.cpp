#include "library/station_marks.h"

#include "library/rating_files.h"
#include "library/station_file.h"
#include "library/station_index.h"
#include "library/station_record.h"
#include "library/station_rows.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/menus.h"
#include "ui/station_list_page.h"

namespace {

constexpr int RatingItemCount = 5;

// The selected row with a new icon; the tooltip too when one is given.
void ReplaceSelectedRow(int icon, const QString* tooltip)
{
    if (!StationListBox)
        return;
    const int selected = StationListBox->SelectedRow();
    if (selected < 0)
        return;
    gui::ListRow row = StationListBox->Row(selected);
    row.icon = icon;
    if (tooltip)
        row.tooltip = *tooltip;
    StationListBox->SetRow(selected, row);
}

}  // namespace

void SetStationRating(const QString& file, uint8_t rating, uint8_t fav)
{
    rating = ClampRating(rating);
    uint8_t genre = 0;
    const StationRecord record = FindStationRecord(file);
    if (record && record->filename == file) {
        if (record->rating == rating)
            rating = 0;
        record->rating = rating;
        genre = record->genre;
    }
    const QString tooltip = GenreText(genre);
    ReplaceSelectedRow(RowIcon(rating, fav), &tooltip);
    MarkStationDataChanged();  // before the write: a kill between them leaves no stale index
    WriteStationDb(RatingFilePath(file), rating, ClampFavourite(fav));
}

void SetStationFavourite(const QString& file, uint8_t rating, uint8_t fav)
{
    fav = ClampFavourite(fav);
    if (const StationRecord record = FindStationRecord(file))
        record->fav = fav;
    if (fav == 0 && SettingsListMode != 0) {
        if (StationListBox)
            StationListBox->RemoveRow(StationListBox->SelectedRow());
    } else {
        ReplaceSelectedRow(RowIcon(rating, fav), nullptr);
    }
    MarkStationDataChanged();
    WriteStationDb(RatingFilePath(file), ClampRating(rating), fav);
}

void UpdateStationMenuChecks(int rating)
{
    if (rating >= -1 && rating <= RatingItemCount) {
        for (int k = 1; k <= RatingItemCount; ++k) {
            if (RatingMenuItems[k - 1])
                RatingMenuItems[k - 1]->SetChecked(k == rating);
        }
    }
    DbRating = LowByte(rating);
    if (FavouriteMenuItem)
        FavouriteMenuItem->SetChecked(DbFavourite != 0);
}
