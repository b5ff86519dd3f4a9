#include "library/station_list_fill.h"

#include "library/current_station.h"
#include "library/list_batch.h"
#include "library/recently_played.h"
#include "library/station_order.h"
#include "library/station_record.h"
#include "library/station_rows.h"
#include "settings/language_texts.h"
#include "ui/station_list_page.h"

namespace {

constexpr int TopRating = 5;
constexpr int SecondRating = 4;
const QString NoStationTip = QStringLiteral("*");

void Queue(const trecord& record, bool favouritesOnly)
{
    if (!favouritesOnly || record.fav == 1)
        StationListBatch.Add(StationRow(record));
}

void QueueMapWhere(bool favouritesOnly, auto&& keep)
{
    for (const auto& [key, record] : StationRecordMap) {
        if (keep(*record))
            Queue(*record, favouritesOnly);
    }
}

void QueueNewestFirst(bool favouritesOnly)
{
    const std::vector<TSortRecentObj> newest = RecordsNewestFirst();
    if (!favouritesOnly)
        StationListBatch.Reserve(newest.size());
    for (const TSortRecentObj& s : newest) {
        if (!favouritesOnly || s.Fav == 1)
            StationListBatch.Add(s.Name, 0, RowIcon(s.Rating, s.Fav), GenreText(ClampGenre(s.Genre)), s.FileName);
    }
}

// Names whose station is gone leave the list here, with favourites only too.
void QueueRecentlyPlayed(bool favouritesOnly)
{
    for (qsizetype i = 0; i < RecentlyPlayedList.size();) {
        const StationRecord record = FindStationRecord(RecentlyPlayedList[i]);
        if (!record) {
            RecentlyPlayedList.removeAt(i);
            continue;
        }
        Queue(*record, favouritesOnly);
        ++i;
    }
}

void QueueRandom(bool favouritesOnly)
{
    ShuffleArray(StationRecordArray, -1, 1.0f);
    if (!favouritesOnly)
        StationListBatch.Reserve(StationRecordArray.size());
    for (const StationRecord& record : StationRecordArray)
        Queue(*record, favouritesOnly);
}

void QueueFilter(bool favouritesOnly, int filter)
{
    const auto any = [](const trecord&) { return true; };
    switch (filter) {
    case FilterAll:
        if (!favouritesOnly)
            StationListBatch.Reserve(StationRecordMap.size());
        QueueMapWhere(favouritesOnly, any);
        return;
    case FilterRecentlyAdded:
        QueueNewestFirst(favouritesOnly);
        return;
    case FilterHighestRated:
        QueueMapWhere(favouritesOnly, [](const trecord& r) { return r.rating == TopRating; });
        QueueMapWhere(favouritesOnly, [](const trecord& r) { return r.rating == SecondRating; });
        return;
    case FilterMyPlaylist:
        QueueRecentlyPlayed(favouritesOnly);
        return;
    case FilterRandom:
        QueueRandom(favouritesOnly);
        return;
    default:
        break;
    }
    if (filter >= FilterFirstGenre && filter <= FilterLastGenre) {
        const int genre = GenreOfFilter(filter);
        QueueMapWhere(favouritesOnly, [genre](const trecord& r) { return r.genre == genre; });
    }
}

// The first queued row showing the playing station's name, or -1.
int QueuedRowOfCurrentStation()
{
    const std::vector<gui::ListRow>& rows = StationListBatch.items;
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
    if (StationListBox)
        StationListBox->Clear();
    QueueFilter(favouritesOnly != 0, filter);
    const int current = CurrentStationName.isEmpty() ? -1 : QueuedRowOfCurrentStation();
    StationListBatch.Go(StationListBox);
    UpdateNowPlayingButton();
    if (!StationListBox)
        return;
    StationListBox->Select(current);
    StationListBox->Show(true);
    StationListBox->SetFocus();
}
