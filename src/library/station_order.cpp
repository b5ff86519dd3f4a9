/*
 * Orders records newest file first and shuffles the record array. RecordsNewestFirst copies each
 * record's fields with its file time into a TSortRecentObj and stable-sorts them by Compare;
 * ShuffleArray reseeds the shared random generator on every call.
 */
#include "library/station_order.h"

#include "library/station_file.h"
#include "settings/random_numbers.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace {

int64_t ModificationTime(const QString& file)
{
    const QFileInfo info(StationFilePath(file));
    // A missing file or an unreadable time gives 0, which puts that station after every file with
    // a later time.
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

// Milliseconds since the system started.
uint32_t MillisecondClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to 32 bits, so the value wraps after about 49.7 days; it is used only as a seed.
    return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

TSortRecentObj TSortRecentObj::Create(int64_t date, const QString& name, const QString& filename, uint8_t fav,
                                      uint8_t genre, uint8_t rating)
{
    return TSortRecentObj{date, name, filename, fav, genre, rating};
}

int TSortRecentObj::Compare(const TSortRecentObj& other) const
{
    if (Date < other.Date)
        return 1;
    if (Date > other.Date)
        return -1;
    return 0;
}

std::vector<TSortRecentObj> RecordsNewestFirst()
{
    std::vector<TSortRecentObj> sorted;
    sorted.reserve(StationRecordMap.size());
    for (const auto& [key, r] : StationRecordMap)
        sorted.push_back(
            TSortRecentObj::Create(ModificationTime(r->filename), r->name, r->filename, r->fav, r->genre, r->rating));
    // stable_sort keeps map order among equal dates, for which Compare returns 0.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TSortRecentObj& a, const TSortRecentObj& b) { return a.Compare(b) < 0; });
    return sorted;
}

void ShuffleArray(std::vector<StationRecord>& array, int n, float fraction)
{
    SeedRandom(MillisecondClock());
    const int last = int(array.size()) - 1;
    // For 10 elements n becomes 9 and fraction 1.0 gives 9 swaps, each of two indices from 0..9;
    // an empty array gives n -1 and a negative count, so no swap runs.
    if (n < 0 || n > last)
        n = last;
    const int swaps = int(float(n) * fraction);
    for (int k = 0; k < swaps; ++k) {
        const int i = RandomInt(0, n);
        const int j = RandomInt(0, n);
        std::swap(array[size_t(i)], array[size_t(j)]);
    }
}
