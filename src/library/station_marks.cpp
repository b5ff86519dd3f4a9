#include "library/station_marks.h"

#include "library/rating_files.h"
#include "library/station_file.h"
#include "library/station_index.h"
#include "library/station_record.h"
#include "library/station_rows.h"
#include "platform/gui/requesters.h"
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

struct SavedMarks {
    RatingMarks marks;  // what the rating file holds now
    bool ok = true;
};

// Writes the marks; when that fails, the rating file's own marks are what the station
// keeps showing.
SavedMarks SaveMarks(const QString& file, RatingMarks wanted)
{
    MarkStationDataChanged();  // before the write: a kill between them leaves no stale index
    const QString path = RatingFilePath(file);
    // A name that is no station file's has no rating file to write.
    if (path.isEmpty() || WriteStationDb(path, wanted.rating, wanted.fav))
        return {wanted, true};
    return {ReadRatingFile(path), false};
}

// As the other saves that fail: a warning box naming the file.
void TellIfNotSaved(const SavedMarks& saved, const QString& file)
{
    if (!saved.ok)
        gui::MessageWarning(QStringLiteral("Couldn't write to %1!").arg(RatingFilePath(file)));
}

}  // namespace

void SetStationRating(const QString& file, uint8_t rating, uint8_t fav)
{
    rating = ClampRating(rating);
    const StationRecord found = FindStationRecord(file);
    const StationRecord record = found && found->filename == file ? found : nullptr;
    if (record && record->rating == rating)
        rating = 0;
    const SavedMarks saved = SaveMarks(file, {rating, ClampFavourite(fav)});
    if (record) {
        record->rating = saved.marks.rating;
        record->fav = saved.marks.fav;
    }
    const QString tooltip = GenreText(record ? record->genre : 0);
    ReplaceSelectedRow(RowIcon(saved.marks.rating, saved.marks.fav), &tooltip);
    TellIfNotSaved(saved, file);
}

void SetStationFavourite(const QString& file, uint8_t rating, uint8_t fav)
{
    const SavedMarks saved = SaveMarks(file, {ClampRating(rating), ClampFavourite(fav)});
    if (const StationRecord record = FindStationRecord(file)) {
        record->fav = saved.marks.fav;
        if (!saved.ok)
            record->rating = saved.marks.rating;
    }
    if (saved.marks.fav == 0 && SettingsListMode != 0) {
        if (StationListBox)
            StationListBox->RemoveRow(StationListBox->SelectedRow());
    } else {
        ReplaceSelectedRow(RowIcon(saved.marks.rating, saved.marks.fav), nullptr);
    }
    TellIfNotSaved(saved, file);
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
