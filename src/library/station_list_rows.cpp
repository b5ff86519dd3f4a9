/*
 * Builds the row vectors for every filter and for search by walking the record map, the
 * newest-first list, the recently played list or the shuffled array. Most paths go through Take,
 * which applies the favourites-only test, and TakeMapWhere, which adds a predicate over map order.
 * Only cases whose final size is known ahead reserve room, so ReserveAll does nothing when
 * favourites only may drop rows.
 */
#include "library/station_list_rows.h"

#include "library/recently_played.h"
#include "library/simple_case.h"
#include "library/station_order.h"
#include "library/station_record.h"
#include "library/station_rows.h"
#include "settings/language_texts.h"
#include "settings/random_numbers.h"
#include "ui/station_filters.h"

namespace {

constexpr int TopRating = 5;
constexpr int SecondRating = 4;

using Rows = std::vector<gui::ListRow>;

// Room for every row at once where the count is known (all of a set, no favourites
// filter): grown row by row, a list of tens of thousands is copied over and over into
// memory the process has never touched.
void ReserveAll(Rows& rows, bool favouritesOnly, size_t count)
{
    if (!favouritesOnly)
        rows.reserve(count);
}

void Take(Rows& rows, const trecord& record, bool favouritesOnly)
{
    if (!favouritesOnly || record.fav == 1)
        rows.push_back(StationRow(record));
}

void TakeMapWhere(Rows& rows, bool favouritesOnly, auto&& keep)
{
    for (const trecord* record : RecordsInMapOrder()) {
        if (keep(*record))
            Take(rows, *record, favouritesOnly);
    }
}

Rows NewestFirst(bool favouritesOnly)
{
    const std::vector<TSortRecentObj> newest = RecordsNewestFirst();
    Rows rows;
    ReserveAll(rows, favouritesOnly, newest.size());
    for (const TSortRecentObj& s : newest) {
        if (!favouritesOnly || s.Fav == 1)
            rows.push_back({s.Name, 0, RowIcon(s.Rating, s.Fav), GenreText(ClampGenre(s.Genre)), s.FileName});
    }
    return rows;
}

// Names whose station is gone leave the list here, with favourites only too.
Rows RecentlyPlayed(bool favouritesOnly)
{
    Rows rows;
    // i advances only when the name is kept, because removeAt shifts the next name into slot i.
    for (qsizetype i = 0; i < RecentlyPlayedList.size();) {
        const StationRecord record = FindStationRecord(RecentlyPlayedList[i]);
        if (!record) {
            RecentlyPlayedList.removeAt(i);
            continue;
        }
        Take(rows, *record, favouritesOnly);
        ++i;
    }
    return rows;
}

Rows Shuffled(bool favouritesOnly)
{
    // n of -1 and fraction 1.0 mean one random swap per element over the whole array; the array is
    // shuffled in place, so each call starts from the last call's order.
    ShuffleArray(StationRecordArray, -1, 1.0f);
    Rows rows;
    ReserveAll(rows, favouritesOnly, StationRecordArray.size());
    for (const StationRecord& record : StationRecordArray)
        Take(rows, *record, favouritesOnly);
    return rows;
}

Rows MapWhere(bool favouritesOnly, auto&& keep)
{
    Rows rows;
    TakeMapWhere(rows, favouritesOnly, keep);
    return rows;
}

Rows RandomPick()
{
    const std::vector<trecord*>& records = RecordsInMapOrder();
    if (records.empty())
        return {};
    // For 10 records the index is drawn from 0..9; the empty check above keeps the upper bound
    // from becoming -1.
    return {StationRow(*records[size_t(RandomInt(0, int(records.size()) - 1))])};
}

}  // namespace

std::vector<gui::ListRow> StationListRows(bool favouritesOnly, int filter)
{
    switch (filter) {
    case FilterAll: {
        Rows rows;
        ReserveAll(rows, favouritesOnly, StationRecordMap.size());
        TakeMapWhere(rows, favouritesOnly, [](const trecord&) { return true; });
        return rows;
    }
    case FilterRecentlyAdded:
        return NewestFirst(favouritesOnly);
    case FilterHighestRated: {
        Rows rows;
        // Two full walks of the map instead of a sort, so each rating keeps map order and every 5
        // comes before every 4.
        TakeMapWhere(rows, favouritesOnly, [](const trecord& r) { return r.rating == TopRating; });
        TakeMapWhere(rows, favouritesOnly, [](const trecord& r) { return r.rating == SecondRating; });
        return rows;
    }
    case FilterMyPlaylist:
        return RecentlyPlayed(favouritesOnly);
    case FilterRandom:
        return Shuffled(favouritesOnly);
    default:
        break;
    }
    if (filter < FilterFirstGenre || filter > FilterLastGenre)
        return {};
    const int genre = GenreOfFilter(filter);
    return MapWhere(favouritesOnly, [genre](const trecord& r) { return r.genre == genre; });
}

std::vector<gui::ListRow> SearchRows(const QString& query)
{
    if (query == RandomPickQuery)
        return RandomPick();
    // Lowered once, before the walk, rather than once for each record.
    const QString lowerQuery = SimpleLower(query);
    return MapWhere(false, [&lowerQuery](const trecord& r) { return ContainsLowered(r.name, lowerQuery); });
}
