#include "library/station_count.h"

#include "library/folder_listing.h"
#include "library/station_count_file.h"
#include "library/station_file.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_read.h"

#include <QFile>

#include <ctime>

namespace {

constexpr qint64 CountFileCap = 4096;
constexpr int64_t NsPerSecond = 1'000'000'000;

// The clock the kernel stamps file changes with (it lags the precise clock by up to a
// timer tick): a change made after this moment can never carry an earlier stamp.
int64_t CoarseNowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return int64_t(now.tv_sec) * NsPerSecond + int64_t(now.tv_nsec);
}

std::optional<RememberedCount> ReadRememberedCount()
{
    const std::optional<QByteArray> bytes = io::ReadFileCapped(StationCountFileName, CountFileCap);
    return bytes ? ParseRememberedCount(*bytes) : std::nullopt;
}

}  // namespace

StationFileCount CountStationFilesRemembering()
{
    const int64_t listingStart = CoarseNowNs();
    FolderReader folder(StationsFolder);
    const std::optional<FolderStamp> before = folder.Stamp();
    if (!before)
        return {CountStationFiles(folder), false};
    if (const std::optional<RememberedCount> stored = ReadRememberedCount(); stored && CanTrustCount(*stored, *before))
        return {stored->count, true};
    const RememberedCount fresh{*before, listingStart, CountStationFiles(folder)};
    // Here the stored count is missing, damaged or untrusted: replace it when a later
    // start could trust the new one (the folder unchanged while it was listed, and the
    // listing late enough after its last change).
    if (CanTrustCount(fresh, *before) && folder.Stamp() == before)
        io::WriteFileAtomically(StationCountFileName, FormatRememberedCount(fresh), io::Durability::Unsynced);
    return {fresh.count, false};
}

void ForgetStationCount()
{
    QFile::remove(StationCountFileName);
}
