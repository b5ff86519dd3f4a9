// The remembered station count beside vlm.dat: its file, its trust rule, and that the
// count used at a start is always what listing stations/ gives.
#include "library_fixture.h"

#include "library/folder_listing.h"
#include "library/station_count.h"
#include "library/station_count_file.h"
#include "library/station_file.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <zlib.h>

namespace {

using namespace libtest;

// The fields follow the order of the lines: device, inode, modification time, change time, listing
// time and count. The change time is later than the modification time.
const RememberedCount Sample{FolderStamp{2049, 1234567, 1765900000123456789, 1765900001987654321}, 1765900009000000000,
                             20000};

// A file in the remembered count's layout with a correct check, whatever its lines say.
QByteArray WithCheck(const QByteArray& lines)
{
    // The check is zlib's CRC-32 over every byte before the "check" line, starting from zlib's
    // initial value. It is written as eight lower-case hex digits, zero-padded.
    const uLong crc = ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(lines.data()), uInt(lines.size()));
    return lines + "check " + QByteArray::number(qulonglong(crc), 16).rightJustified(8, '0') + "\n";
}

// All values other than count and inode match Sample. That is why formatting Sample must give
// exactly WithCheck(Lines("20000")).
QByteArray Lines(const QByteArray& count, const QByteArray& inode = "1234567")
{
    return "velmora station count 1\ndevice 2049\ninode " + inode
        + "\nmodified 1765900000123456789\nchanged 1765900001987654321\nlisted 1765900009000000000\ncount " + count
        + "\n";
}

TEST(StationCountFile, ReadsBackExactlyWhatItWrote)
{
    const QByteArray bytes = FormatRememberedCount(Sample);
    EXPECT_EQ(bytes, WithCheck(Lines("20000")));
    EXPECT_EQ(ParseRememberedCount(bytes), Sample);
}

TEST(StationCountFile, TornOrDamagedFileIsNeverACount)
{
    const QByteArray bytes = FormatRememberedCount(Sample);
    // Every proper prefix is refused, down to the empty file. So is every single-bit flip of every
    // byte, and so is a file with one extra newline.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ParseRememberedCount(bytes.first(size))) << "torn at " << size;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            QByteArray damaged = bytes;
            damaged[i] = char(damaged[i] ^ (1 << bit));
            EXPECT_FALSE(ParseRememberedCount(damaged)) << "byte " << i << " bit " << bit;
        }
    }
    EXPECT_FALSE(ParseRememberedCount(bytes + "\n"));
    EXPECT_FALSE(ParseRememberedCount(QByteArray(bytes.size(), '\0')));  // a crash's zero-filled file
}

// The check alone is not enough. Values must be plain decimal numbers without sign, blank or
// leading zero, and must fit their type. The lines must come in their fixed order with LF ends and
// version 1. An upper-cased copy of the file is refused.
TEST(StationCountFile, OddValuesAreRefusedEvenWithAGoodCheck)
{
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"negative count", WithCheck(Lines("-1"))},
        {"leading zero", WithCheck(Lines("020000"))},
        {"count beyond int", WithCheck(Lines("2147483648"))},
        {"inode beyond 64 bits", WithCheck(Lines("1", "18446744073709551616"))},
        {"blank in a value", WithCheck(Lines("20 000"))},
        {"sign", WithCheck(Lines("+5"))},
        {"empty value", WithCheck(Lines(""))},
        {"CR LF line ends", WithCheck(Lines("5").replace("\n", "\r\n"))},
        {"another version", WithCheck(Lines("5").replace("count 1\n", "count 2\n"))},
        {"lines swapped", WithCheck(Lines("5").replace("device 2049\ninode 1234567", "inode 1234567\ndevice 2049"))},
        {"a line more", WithCheck(Lines("5") + "extra 1\n")},
        {"capital check", WithCheck(Lines("5")).toUpper()},
    };
    // A lone "0" is still accepted, so the leading-zero rule refuses only zeros in front of other
    // digits.
    EXPECT_TRUE(ParseRememberedCount(WithCheck(Lines("0"))));
    for (const auto& c : cases)
        EXPECT_FALSE(ParseRememberedCount(c.bytes)) << c.what;
}

// The listing must come at least CountTrustMarginNs after the later of the two folder times. On
// the margin is trusted, and one nanosecond less is not. In modifiedLater, the modification time
// moves one nanosecond past the change time, so a listing on the margin of the change time falls
// one nanosecond short.
TEST(StationCountFile, TrustNeedsTheSameFolderAndAListingTwoSecondsAfterItsLastChange)
{
    const FolderStamp& folder = Sample.folder;
    const int64_t lastChange = folder.changedNs;  // later than the modification here
    RememberedCount onTheMargin = Sample;
    onTheMargin.listedNs = lastChange + CountTrustMarginNs;
    RememberedCount tooSoon = Sample;
    tooSoon.listedNs = lastChange + CountTrustMarginNs - 1;
    RememberedCount modifiedLater = onTheMargin;  // the change time must not hide a later modification
    modifiedLater.folder.modifiedNs = lastChange + 1;
    EXPECT_TRUE(CanTrustCount(onTheMargin, folder));
    EXPECT_FALSE(CanTrustCount(tooSoon, folder));
    EXPECT_FALSE(CanTrustCount(modifiedLater, modifiedLater.folder));
    // Changing any one field of the folder stamp by one is enough to refuse the count.
    const std::function<void(FolderStamp&)> changes[] = {
        [](FolderStamp& s) { ++s.device; },
        [](FolderStamp& s) { ++s.inode; },
        [](FolderStamp& s) { ++s.modifiedNs; },
        [](FolderStamp& s) { ++s.changedNs; },
    };
    for (const auto& change : changes) {
        FolderStamp other = folder;
        change(other);
        EXPECT_FALSE(CanTrustCount(onTheMargin, other));
    }
}

class StationCountTest : public LibraryTest { };

// A fatal assertion here returns only from this helper, and the calling test goes on with whatever
// was written.
void WriteIndexAt(const QString& path, const QByteArray& text)
{
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(path), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"vlm.dat", text), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
}

// If the folder cannot be read, this records a failure and returns a zeroed stamp.
FolderStamp StationsStamp()
{
    const std::optional<FolderStamp> stamp = FolderReader(StationsFolder).Stamp();
    EXPECT_TRUE(stamp);
    return stamp.value_or(FolderStamp{});
}

TEST_F(StationCountTest, StoredCountIsUsedOnlyWhenItsListingCameLateEnough)
{
    for (const char* file : {"a.vlm", "b.vlm"})
        WriteStation(file, "Station", 1);
    const FolderStamp now = StationsStamp();
    const int64_t lastChange = now.LastChangeNs();
    // A count no listing would give shows whether the stored one was used.
    WriteBytes(StationCountFileName, FormatRememberedCount({now, lastChange + CountTrustMarginNs - 1, 7}));
    StationFileCount counted = CountStationFilesRemembering();
    EXPECT_EQ(counted.count, 2);
    EXPECT_FALSE(counted.remembered);
    WriteBytes(StationCountFileName, FormatRememberedCount({now, lastChange + CountTrustMarginNs, 7}));
    counted = CountStationFilesRemembering();
    EXPECT_EQ(counted.count, 7);
    EXPECT_TRUE(counted.remembered);
}

TEST_F(StationCountTest, ListingRightAfterAChangeIsNotRemembered)
{
    for (const char* file : {"a.vlm", "b.vlm"})
        WriteStation(file, "Station", 1);
    // Two lines match the two station files, so the index loads. The listing, though, falls within
    // the margin of the writes just made.
    WriteIndexAt("vlm.dat", "A|a|1|00\r\nB|b|1|00\r\n");
    EXPECT_EQ(LoadStationIndex(), 1);
    EXPECT_FALSE(QFile::exists(StationCountFileName)) << "a later start could never trust it";
}

TEST_F(StationCountTest, RemovedIndexTakesTheRememberedCountWithIt)
{
    // No vlm.dat exists, so the load fails and also deletes the stored count.
    WriteBytes(StationCountFileName, FormatRememberedCount(Sample));
    EXPECT_EQ(LoadStationIndex(), 0);
    EXPECT_FALSE(QFile::exists(StationCountFileName));
}

// UTIME_OMIT keeps the access time, so only the modification time is set. The value is split into
// whole seconds and the nanoseconds left over. Setting it back leaves only the change time to show
// that the folder changed.
void SetModifiedNs(const char* path, int64_t ns)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path, times, 0), 0);
}

// Every change of names right after a trusted count was remembered (well within the
// same second) brings the listing back, and the count is the listing's.
TEST_F(StationCountTest, ChangesJustAfterARememberedListingAreCounted)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"file added", [] { WriteBytes("stations/d.vlm", "x"); }},
        {"file removed", [] { QFile::remove("stations/b.vlm"); }},
        {"file renamed, same count", [] { QFile::rename("stations/a.vlm", "stations/e.vlm"); }},
        {"file renamed out of the count", [] { QFile::rename("stations/a.vlm", "stations/a.txt"); }},
        {"file added, modification time set back",
         [] {
             const int64_t modified = FolderReader(StationsFolder).Stamp()->modifiedNs;
             WriteBytes("stations/d.vlm", "x");
             SetModifiedNs("stations", modified);
         }},
        {"folder replaced by another",
         [] {
             ASSERT_TRUE(QDir().rename("stations", "old-stations"));
             ASSERT_TRUE(QDir().rename("other", "stations"));
         }},
        {"remembered file damaged",
         [] {
             const QByteArray bytes = ReadBytes(StationCountFileName);
             // The last four bytes (three check digits and the newline) are replaced by four other
             // bytes plus a newline. The length stays the same, but the check no longer matches.
             WriteBytes(StationCountFileName, bytes.first(bytes.size() - 4) + "7\n\n\n\n");
         }},
    };
    // Each case is a program folder of its own, all made before one wait, so that
    // every listing after the wait may be remembered.
    const QString top = QDir::currentPath();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString dir = top + "/case" + QString::number(i);
        QDir().mkpath(dir + "/stations");
        QDir().mkpath(dir + "/other");
        for (const char* file : {"a.vlm", "b.vlm", "c.vlm", "notes.txt"})
            WriteBytes(dir + "/stations/" + file, "x");
        for (const char* file : {"p.vlm", "q.vlm", "r.vlm", "s.vlm", "t.vlm"})
            WriteBytes(dir + "/other/" + file, "x");
        WriteIndexAt(dir + "/vlm.dat", "A|a|1|00\r\nB|b|1|00\r\nC|c|1|00\r\n");
    }
    // Waiting the margin plus 100 ms puts the last change of every case folder far enough back for
    // its first listing to be trusted.
    std::this_thread::sleep_for(std::chrono::milliseconds(CountTrustMarginNs / 1'000'000 + 100));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(QDir::setCurrent(top + "/case" + QString::number(i)));
        ResetLibraryState();
        // Three ".vlm" files match three lines, and notes.txt is not counted.
        EXPECT_EQ(LoadStationIndex(), 1);  // lists the folder and remembers its count
        ASSERT_TRUE(QFile::exists(StationCountFileName));
        const StationFileCount before = CountStationFilesRemembering();
        EXPECT_TRUE(before.remembered);
        EXPECT_EQ(before.count, 3);
        cases[i].change();
        const StationFileCount after = CountStationFilesRemembering();
        EXPECT_FALSE(after.remembered);
        EXPECT_EQ(after.count, CountStationFiles(StationsFolder));
        // The index is trusted exactly when its three lines match the listing.
        ResetLibraryState();
        // Trust rests on the count alone. After renaming a.vlm to e.vlm there are still three
        // files, so the index with stem "a" is loaded all the same.
        EXPECT_EQ(LoadStationIndex(), after.count == 3 ? 1 : 0);
    }
    // Returns to the starting folder after working inside the case folders.
    ASSERT_TRUE(QDir::setCurrent(top));
}

}  // namespace
