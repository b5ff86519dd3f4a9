/*
 * Fills the station list from StationListRows and keeps the now-playing button in step with
 * CurrentStationName. The playing row is looked up before the rows are moved into
 * StationListBatch, because the vector is not used after the move.
 */
#include "library/station_list_fill.h"

#include "library/current_station.h"
#include "library/list_batch.h"
#include "library/station_list_rows.h"
#include "ui/station_list_page.h"

#include <vector>

namespace {

const QString NoStationTip = QStringLiteral("*");

// The first row showing the playing station's name, or -1.
int RowOfCurrentStation(const std::vector<gui::ListRow>& rows)
{
    if (CurrentStationName.isEmpty())
        return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].text == CurrentStationName)
            return int(i);
    }
    return -1;
}

}  // namespace

void UpdateNowPlayingButton()
{
    if (!NowPlayingButton)
        return;
    const bool known = !CurrentStationName.isEmpty();
    NowPlayingButton->SetTooltip(known ? CurrentStationName : NoStationTip);
    NowPlayingButton->SetEnabled(known);
}

void FillStationList(int favouritesOnly, int filter)
{
    // With no list box the rows are still built and batched; only the selection, showing and focus
    // below are skipped.
    if (StationListBox)
        StationListBox->Clear();
    std::vector<gui::ListRow> rows = StationListRows(favouritesOnly != 0, filter);
    const int current = RowOfCurrentStation(rows);
    StationListBatch.Add(std::move(rows));
    StationListBatch.Go(StationListBox);
    UpdateNowPlayingButton();
    if (!StationListBox)
        return;
    // current is -1 when the playing station is not among the filtered rows.
    StationListBox->Select(current);
    StationListBox->Show(true);
    StationListBox->SetFocus();
}
