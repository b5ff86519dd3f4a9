/*
 * Handles the station list's menu, its list-mode button and its button back to the playing
 * station. OpenStationMenu reads the row's marks back from its icon into DbFavourite and the menu
 * checks, so the menu shows what the row shows.
 */
#include "library/station_menu.h"

#include "library/current_station.h"
#include "library/rating_files.h"
#include "library/shell_requests.h"
#include "library/station_list_fill.h"
#include "library/station_marks.h"
#include "library/station_rows.h"
#include "library/station_search.h"
#include "settings/settings.h"
#include "ui/menus.h"
#include "ui/pages.h"
#include "ui/station_filters.h"
#include "ui/station_list_page.h"

void OpenStationMenu(int globalX, int globalY)
{
    if (!StationListBox || StationListBox->RowCount() == 0)
        return;
    // With nothing selected (a negative row) row 0 is used and selected, so the menu always has a
    // row to act on.
    const int row = std::max(StationListBox->SelectedRow(), 0);
    StationListBox->Select(row);
    const gui::ListRow shown = StationListBox->Row(row);
    ContextStationFile = shown.extra;
    const RowMarks marks = MarksOfIcon(shown.icon);
    DbFavourite = marks.fav;
    UpdateStationMenuChecks(marks.rating);
    if (StationMenu)
        StationMenu->Popup(globalX, globalY);
}

void ToggleListMode()
{
    const int mode = SettingsListMode == 0 ? 1 : 0;
    ShowListModeButton(mode);
    // Typed text (NoFilterRow) or a missing combo falls back to FilterAll, and the combo is moved
    // to it.
    const int filter = GenreFilterCombo ? GenreFilterCombo->Selected() : NoFilterRow;
    if (filter == NoFilterRow) {
        FillStationList(mode, FilterAll);
        if (GenreFilterCombo)
            GenreFilterCombo->Select(FilterAll);
    } else {
        FillStationList(mode, filter);
    }
    // Stored only after the refill; FillStationList gets the new mode as its argument.
    SettingsListMode = mode;
}

void ShowNowPlaying()
{
    if (!CurrentStationName.isEmpty() && StationListBox) {
        for (int i = 0; i < StationListBox->RowCount(); ++i) {
            // Rows are matched by the file name in extra; with no match the selection stays as it
            // was and the player page still opens.
            if (StationListBox->Row(i).extra == CurrentStationFile) {
                StationListBox->Select(i);
                break;
            }
        }
    }
    Shell().showPage(PagePlayer);
}
