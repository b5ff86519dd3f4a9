#include "library/station_record.h"

#include "library/simple_case.h"

#include <algorithm>

StationMap StationRecordMap;
std::vector<StationRecord> StationRecordArray;

bool CodeUnitLess::operator()(const QString& a, const QString& b) const
{
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    return std::lexicographical_compare(pa, pa + a.size(), pb, pb + b.size(),
                                        [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
}

uint8_t ClampGenre(int genre)
{
    return genre >= 0 && genre <= MaxGenre ? uint8_t(genre) : 0;
}

uint8_t ClampRating(int rating)
{
    return rating >= 0 && rating <= MaxRating ? uint8_t(rating) : 0;
}

uint8_t ClampFavourite(int fav)
{
    return fav != 0 ? 1 : 0;
}

StationRecord trecord::Add(const QString& name, const QString& filename, uint8_t genre, uint8_t rating, uint8_t fav)
{
    auto [slot, inserted] = StationRecordMap.try_emplace(SimpleUpper(filename));
    if (!inserted)
        return nullptr;
    auto record = std::make_shared<trecord>();
    record->name = name;
    record->filename = filename;
    record->genre = ClampGenre(genre);
    record->rating = ClampRating(rating);
    record->fav = ClampFavourite(fav);
    slot->second = record;
    StationRecordArray.push_back(record);
    return record;
}

void trecord::Clear()
{
    StationRecordMap.clear();
}

StationRecord FindStationRecord(QStringView file)
{
    const auto found = StationRecordMap.find(SimpleUpper(file));
    return found == StationRecordMap.end() ? nullptr : found->second;
}

void RemoveStationRecord(QStringView file)
{
    StationRecordMap.erase(SimpleUpper(file));
}

void RefillStationRecordArray()
{
    StationRecordArray.clear();
    StationRecordArray.reserve(StationRecordMap.size());
    for (const auto& [key, record] : StationRecordMap)
        StationRecordArray.push_back(record);
}
