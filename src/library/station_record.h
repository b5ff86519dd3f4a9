#pragma once
// The station record and the two collections that hold every record of the library.
//
// StationRecordMap is keyed by the upper-cased file name (simple case mapping) and
// ordered by its UTF-16 code units, which is the order the list shows. StationRecordArray
// holds the same records in the order trecord::Add appended them (shuffled in place by
// the random order). Records are shared: they live while a collection holds them.
#include "ui/genres.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct trecord;
using StationRecord = std::shared_ptr<trecord>;
class StationRecordBlock;

struct trecord {
    QString name;
    QString filename;  // inside stations/, with its ".vlm", no path
    uint8_t genre = 0;
    uint8_t rating = 0;
    uint8_t fav = 0;

    // Files a new record under the upper-cased file name and appends it to the array;
    // null when the map already holds that key (the first record of a name wins).
    // Values outside their ranges are clamped first (see the Clamp functions).
    static StationRecord Add(const QString& name, const QString& filename, uint8_t genre, uint8_t rating, uint8_t fav);
    // Empties the map only; callers empty the array themselves.
    static void Clear();
};

// The records of one index load, made in one allocation in place of one each. Every
// record handed out shares the block's lifetime (shared_ptr's aliasing constructor):
// the block is freed when the last of its records is no longer held.
class StationRecordBlock {
public:
    explicit StationRecordBlock(size_t capacity);
    // A fresh record of the block; null once all have been handed out.
    StationRecord Next();

private:
    std::shared_ptr<trecord[]> records_;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

inline constexpr int MaxRating = 5;

// Values read from files index text tables and the row icon strip: a genre above 24
// and a rating above 5 become 0, a favourite mark other than 0 becomes 1.
uint8_t ClampGenre(int genre);
uint8_t ClampRating(int rating);
uint8_t ClampFavourite(int fav);
// The low 8 bits, as byte-sized values read from text keep.
inline uint8_t LowByte(int value)
{
    return uint8_t(value & 0xff);
}

// Orders text by its UTF-16 code units, whatever QString's own operators do.
struct CodeUnitLess {
    bool operator()(const QString& a, const QString& b) const;
};

// Orders file names as their upper-cased forms (simple case mapping) compare by UTF-16
// code units, without making the upper-cased text: the map keeps the record's own file
// name as its key, and a look-up needs no copy of the name it looks for.
struct UpperCaseLess {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const;
};
using StationMap = std::map<QString, StationRecord, UpperCaseLess>;

// Read-only: only the functions here change the map, so that RecordsInMapOrder sees
// every change.
extern const StationMap& StationRecordMap;
extern std::vector<StationRecord> StationRecordArray;

// Collections made apart from the library's own (the index is read beside the window's
// build, on a worker thread) and then handed over whole.
struct StationCollections {
    StationMap map;
    std::vector<StationRecord> array;
};
// trecord::Add into such collections, with the record taken from the block (null also
// when the block is used up) and the texts moved in.
StationRecord AddRecordTo(StationCollections& into, StationRecordBlock& block, QString name, QString filename,
                          uint8_t genre, uint8_t rating, uint8_t fav);
// Makes them the library's collections, in place of what these held.
void TakeStationCollections(StationCollections&& from);

// The record filed under the upper-cased file name, or null.
StationRecord FindStationRecord(QStringView file);
// Removes the record filed under the upper-cased file name (nothing when there is none).
void RemoveStationRecord(QStringView file);
// The map's records in map order, in one array, for readers that walk the whole library:
// past about 20,000 stations a walk of the map's nodes misses the cache at every step,
// where this array and the records it points to are read front to back. Made again at
// the first call after the map changed; valid until the map changes.
const std::vector<trecord*>& RecordsInMapOrder();
// Refills StationRecordArray with the map's records in map order.
void RefillStationRecordArray();
