#include "library/station_index.h"

#include "library/rating_files.h"
#include "library/rebuild_progress.h"
#include "library/shared_zip_reader.h"
#include "library/simple_case.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/io/file_read.h"

#include <QFile>
#include <QSet>

namespace {

constexpr int ProgressStep = 4;  // the bar moves only at whole multiples of 4 %
constexpr int Percent = 100;

void ReadStationFiles(RebuildProgress& progress)
{
    const QStringList listing = ListFolder(StationsFolder);
    const QStringList files = StationFilesOf(listing);
    const QSet<QString> kept(files.begin(), files.end());
    StationRecordArray.reserve(files.size());
    const qsizetype n = listing.size();
    int lastPercent = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const double fraction = double(i) / double(n);
        const int percent = int(fraction * Percent);
        if (percent != lastPercent && percent % ProgressStep == 0)
            progress.SetFraction(fraction);
        lastPercent = percent;
        const QString& entry = listing[i];
        if (!kept.contains(entry))
            continue;
        if (const std::optional<StationHeader> header = ReadStationHeader(SharedZipReader, entry))
            trecord::Add(header->name, entry, header->genre, 0, 0);
    }
    progress.SetFraction(1.0);
}

// A rating file sets its station's marks; one whose station has no record is deleted.
// Of the rating files of one station the one named exactly after its station file wins;
// one that differs from it only in letter case is renamed to that name when it is
// missing, and deleted as stale when it is there.
void ApplyRatingFile(const QString& entry, QSet<QString>& names)
{
    const QString path = RatingFolder + entry;
    const std::optional<QByteArray> bytes = io::ReadFileCapped(path, RatingFileCap);
    if (!bytes)
        return;
    const StationRecord record = FindStationRecord(StationFileForRating(entry));
    if (!record) {
        QFile::remove(path);
        return;
    }
    const QString own = RatingFilePath(record->filename);
    if (own != path) {
        const QString ownName = own.sliced(RatingFolder.size());
        if (names.contains(ownName)) {
            QFile::remove(path);
            return;
        }
        if (QFile::rename(path, own))
            names.insert(ownName);
    }
    const RatingMarks marks = ParseRatingFile(*bytes);
    record->rating = marks.rating;
    record->fav = marks.fav;
}

void ReadRatingFiles()
{
    const QStringList listing = ListFolder(RatingFolder);
    QSet<QString> names(listing.begin(), listing.end());
    for (const QString& entry : listing) {
        if (HasExtension(entry, RatingExtension) && IsPlainFileName(entry))
            ApplyRatingFile(entry, names);
    }
}

}  // namespace

void RebuildStationIndex()
{
    StationRecordArray.clear();
    trecord::Clear();
    RebuildProgress progress;
    ReadStationFiles(progress);
    ReadRatingFiles();
    progress.Finish();
    MarkStationDataChanged();
}
