#include "library/station_search.h"

#include "library/list_batch.h"
#include "library/simple_case.h"
#include "library/station_record.h"
#include "library/station_rows.h"
#include "settings/language_texts.h"
#include "settings/random_numbers.h"
#include "settings/settings.h"
#include "ui/pictures.h"
#include "ui/station_list_page.h"

#include <iterator>

namespace {

constexpr int AllStationsFace = 0;
constexpr int FavouritesFace = 1;
constexpr int AllStationsTip = 6;  // T6 "List Favourite Stations"
constexpr int FavouritesTip = 7;   // T7 "List All Stations"

void QueueRandomPick()
{
    const int n = int(StationRecordMap.size());
    if (n == 0)
        return;
    auto picked = StationRecordMap.begin();
    std::advance(picked, RandomInt(0, n - 1));
    StationListBatch.Add(StationRow(*picked->second));
}

void QueueMatches(const QString& lowerQuery)
{
    for (const auto& [key, record] : StationRecordMap) {
        if (ContainsLowered(record->name, lowerQuery))
            StationListBatch.Add(StationRow(*record));
    }
}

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
    const QString lowerQuery = SimpleLower(query);
    if (StationListBox)
        StationListBox->Clear();
    ShowListModeButton(0);
    SettingsListMode = 0;
    if (query == RandomPickQuery)
        QueueRandomPick();
    else
        QueueMatches(lowerQuery);
    StationListBatch.Go(StationListBox);
}
