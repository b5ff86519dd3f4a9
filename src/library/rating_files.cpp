/*
 * Rating files hold two lines. ParseRatingFile turns their bytes into clamped marks, and
 * ReadRatingFile reads a file up to RatingFileCap, giving 0 and 0 on failure. ReadStationDb stores
 * the marks in the shared DbRating and DbFavourite. WriteStationDb writes atomically, or removes
 * the file when both marks are 0.
 */
#include "library/rating_files.h"

#include "library/current_station.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/io/atomic_file.h"
#include "platform/io/file_read.h"
#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"

QString ContextStationFile;
uint8_t DbRating = 0;
uint8_t DbFavourite = 0;

namespace {

constexpr int RatingLine = 0;
constexpr int FavouriteLine = 1;

uint8_t LineValue(const QList<QByteArray>& lines, int line)
{
    // A missing line reads as 0; the text is read as a leading number and cut to its low byte
    // before clamping.
    return line < lines.size() ? LowByte(io::ReadLeadingInt(QString::fromLatin1(lines[line]))) : 0;
}

}  // namespace

RatingMarks ParseRatingFile(const QByteArray& bytes)
{
    const QList<QByteArray> lines = io::SplitLines(bytes);
    return {ClampRating(LineValue(lines, RatingLine)), ClampFavourite(LineValue(lines, FavouriteLine))};
}

QByteArray RatingFileText(uint8_t rating, uint8_t fav)
{
    // Rating 3 and favourite 1 give "3\r\n1\r\n".
    return QByteArray::number(rating) + "\r\n" + QByteArray::number(fav) + "\r\n";
}

RatingMarks ReadRatingFile(const QString& path)
{
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : io::ReadFileCapped(path, RatingFileCap);
    return bytes ? ParseRatingFile(*bytes) : RatingMarks{};
}

void ReadStationDb(const QString& path)
{
    const RatingMarks marks = ReadRatingFile(path);
    DbRating = marks.rating;
    DbFavourite = marks.fav;
}

bool WriteStationDb(const QString& path, uint8_t rating, uint8_t fav)
{
    if (path.isEmpty())
        return false;
    // Runs before each write or removal, whatever that write then does.
    io::RemoveSuffixedParts(RatingFolder, u'.' + RatingExtension);
    // No file means neither rated nor a favourite, so 0 and 0 remove the file instead of writing
    // it.
    if (rating == 0 && fav == 0)
        return io::RemoveDurably(path);
    return io::WriteFileAtomically(path, RatingFileText(rating, fav));
}

void LoadPlayingStationDb(int read)
{
    if (read != 0)
        ReadStationDb(RatingFilePath(CurrentStationFile));
}
