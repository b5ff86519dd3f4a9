#include "library/station_search.h"

#include "library/list_batch.h"
#include "library/station_list_rows.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/pictures.h"
#include "ui/station_list_page.h"

namespace {

constexpr int AllStationsFace = 0;
constexpr int FavouritesFace = 1;
constexpr int AllStationsTip = 6;  // T6 "List Favourite Stations"
constexpr int FavouritesTip = 7;   // T7 "List All Stations"

}  // namespace

void ShowListModeButton(int mode)
{
    if (!ListModeButton)
        return;
    const bool all = mode == 0;
    ListModeButton->SetStripCell(ListModeStrip, all ? AllStationsFace : FavouritesFace);
    ListModeButton->SetTooltip(Txt(TooltipTexts, all ? AllStationsTip : FavouritesTip));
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
