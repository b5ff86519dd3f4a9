/*
 * Owns the record map and array and the string orderings used as map order. Records is private:
 * the rest of the program reads it through the const reference StationRecordMap, and every change
 * to it bumps MapChanges, so RecordsInMapOrder knows when its cached pointer list is stale.
 * AddRecordTo fills a separate StationCollections whose records share one block, and
 * TakeStationCollections moves it in whole.
 */
#include "library/station_record.h"

#include "library/simple_case.h"

#include <algorithm>

namespace {

// The library's map; the rest of the program reads it through StationRecordMap.
StationMap Records;

// Counts the changes made to the map; it tells whether the map-order array is still the
// map's.
uint64_t MapChanges = 0;

void MapChanged()
{
    ++MapChanges;
}

}  // namespace

const StationMap& StationRecordMap = Records;
std::vector<StationRecord> StationRecordArray;

bool CodeUnitLess::operator()(const QString& a, const QString& b) const
{
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    // Compares raw UTF-16 code units, not locale order, so "Z" sorts before "a".
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

namespace {

inline char32_t UpperUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char32_t(c - (u'a' - u'A')) : char32_t(c);
    return QChar::toUpper(char32_t(c));
}

}  // namespace

bool UpperCaseLess::operator()(QStringView a, QStringView b) const
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar x = a[i];
        const QChar y = b[i];
        // A surrogate stands for a code point beyond one unit, so the rest of both strings is
        // uppercased as a whole and compared by code unit.
        if (x.isSurrogate() || y.isSurrogate())
            return CodeUnitLess()(SimpleUpper(a.sliced(i)), SimpleUpper(b.sliced(i)));
        const char32_t ux = UpperUnit(x.unicode());
        const char32_t uy = UpperUnit(y.unicode());
        if (ux != uy)
            return ux < uy;
    }
    // When the strings are equal up to the shorter length, the shorter sorts first: "ab" before
    // "abc".
    return a.size() < b.size();
}

uint8_t ClampGenre(int genre)
{
    // Out-of-range values become 0 rather than the nearest bound, so -1 also gives 0.
    return genre >= 0 && genre <= GenreCount ? uint8_t(genre) : 0;
}

uint8_t ClampRating(int rating)
{
    return rating >= 0 && rating <= MaxRating ? uint8_t(rating) : 0;
}

uint8_t ClampFavourite(int fav)
{
    return fav != 0 ? 1 : 0;
}

namespace {

// Files the record that `make` gives under the file name, unless the name is taken.
template <typename Make> StationRecord AddMade(StationMap& map, std::vector<StationRecord>& array, Make make,
                                               QString name, QString filename, uint8_t genre, uint8_t rating,
                                               uint8_t fav)
{
    // The index adds in key order: with the end as hint the new key goes last
    // without a search.
    const size_t before = map.size();
    // emplace_hint inserts only a new key; an unchanged size means the file name is taken, so the
    // existing record is kept and null is returned.
    const auto slot = map.emplace_hint(map.end(), filename, nullptr);
    if (map.size() == before)
        return nullptr;
    StationRecord record = make();
    // make gives nothing when a block is full, so the empty placeholder is erased and no null
    // entry is left in the map.
    if (!record) {
        map.erase(slot);
        return nullptr;
    }
    record->name = std::move(name);
    record->filename = std::move(filename);
    record->genre = ClampGenre(genre);
    record->rating = ClampRating(rating);
    record->fav = ClampFavourite(fav);
    slot->second = record;
    // Collections built for TakeStationCollections do not bump the counter here; they count once
    // when they are taken.
    if (&map == &Records)
        MapChanged();
    array.push_back(std::move(record));
    return slot->second;
}

}  // namespace

StationRecordBlock::StationRecordBlock(size_t capacity)
    : records_(capacity > 0 ? std::make_shared<trecord[]>(capacity) : nullptr)
    , capacity_(capacity)
{
}

StationRecord StationRecordBlock::Next()
{
    if (used_ == capacity_)
        return nullptr;
    // Each record shares ownership of the whole array through the aliasing constructor, so the
    // block lives as long as any of its records; a block of capacity 0 always returns null.
    return StationRecord(records_, &records_[used_++]);
}

StationRecord trecord::Add(const QString& name, const QString& filename, uint8_t genre, uint8_t rating, uint8_t fav)
{
    return AddMade(
        Records, StationRecordArray, [] { return std::make_shared<trecord>(); }, name, filename, genre, rating, fav);
}

StationRecord AddRecordTo(StationCollections& into, StationRecordBlock& block, QString name, QString filename,
                          uint8_t genre, uint8_t rating, uint8_t fav)
{
    return AddMade(
        into.map, into.array, [&block] { return block.Next(); }, std::move(name), std::move(filename), genre, rating,
        fav);
}

void TakeStationCollections(StationCollections&& from)
{
    Records = std::move(from.map);
    StationRecordArray = std::move(from.array);
    MapChanged();
}

void trecord::Clear()
{
    // Only the map is emptied; RebuildStationIndex clears StationRecordArray itself.
    Records.clear();
    MapChanged();
}

StationRecord FindStationRecord(QStringView file)
{
    const auto found = StationRecordMap.find(file);
    return found == StationRecordMap.end() ? nullptr : found->second;
}

void RemoveStationRecord(QStringView file)
{
    const auto found = Records.find(file);
    if (found != Records.end()) {
        // StationRecordArray still holds the removed record; RefillStationRecordArray rebuilds the
        // array from the map.
        Records.erase(found);
        MapChanged();
    }
}

void RefillStationRecordArray()
{
    StationRecordArray.clear();
    StationRecordArray.reserve(StationRecordMap.size());
    for (const auto& [key, record] : StationRecordMap)
        StationRecordArray.push_back(record);
}

const std::vector<trecord*>& RecordsInMapOrder()
{
    static std::vector<trecord*> records;
    // All ones differs from MapChanges' starting 0, so the first call always builds the list.
    static uint64_t madeAt = ~uint64_t(0);
    if (madeAt != MapChanges) {
        records.clear();
        records.reserve(StationRecordMap.size());
        for (const auto& [key, record] : StationRecordMap)
            records.push_back(record.get());
        madeAt = MapChanges;
    }
    return records;
}
