#pragma once
// The two list orders that are not map order: newest station file first, and the
// random shuffle of StationRecordArray.
#include "library/station_record.h"

#include <QString>

#include <cstdint>
#include <vector>

// One station with its file date, for "(Recently Added)".
struct TSortRecentObj {
    static TSortRecentObj Create(int64_t date, const QString& name, const QString& filename, uint8_t fav, uint8_t genre,
                                 uint8_t rating);
    // 1 when this one is older than `other`, -1 when newer, 0 when as old: sorting
    // ascending by it puts the newest file first.
    int Compare(const TSortRecentObj& other) const;

    int64_t Date = 0;  // seconds since 1970; 0 when the time cannot be read
    QString Name;
    QString FileName;
    uint8_t Fav = 0;
    uint8_t Genre = 0;
    uint8_t Rating = 0;
};

// Every record in map order with its station file's modification time, newest first
// (stations of equal times keep map order).
std::vector<TSortRecentObj> RecordsNewestFirst();

// Reseeds the random generator from the millisecond clock, then swaps n x fraction
// random pairs among elements 0..n (n < 0 or beyond the end: the whole array).
void ShuffleArray(std::vector<StationRecord>& array, int n, float fraction);
