/*
 * Replaces the station list with search results: the list is emptied and switched to all-stations
 * mode, both the button face and SettingsListMode, and the matching rows go through
 * StationListBatch into StationListBox.
 */
#include "library/station_search.h"

#include "library/list_batch.h"
#include "library/station_list_rows.h"
#include "settings/apply_language.h"
#include "settings/settings.h"
#include "ui/pictures.h"
#include "ui/station_list_page.h"

namespace {

constexpr int AllStationsFace = 0;
constexpr int FavouritesFace = 1;

}  // namespace

void ShowListModeButton(int mode)
{
    if (!ListModeButton)
        return;
    const bool all = mode == 0;
    // Mode 0 shows the all-stations face; any other mode shows the favourites face.
    ListModeButton->SetStripCell(ListModeStrip, all ? AllStationsFace : FavouritesFace);
    ListModeButton->SetTooltip(ListModeButtonTip(mode));
}

void SearchStations(const QString& query)
{
    if (StationListBox)
        StationListBox->Clear();
    ShowListModeButton(0);
    SettingsListMode = 0;
    StationListBatch.Add(SearchRows(query));
    StationListBatch.Go(StationListBox);
}
