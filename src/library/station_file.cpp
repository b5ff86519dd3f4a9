#include "library/station_file.h"

#include "library/simple_case.h"
#include "library/station_record.h"
#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"
#include "platform/io/zip_reader.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t Delete = 0x7f;
constexpr int NameLine = 0;
constexpr int GenreLine = 2;

bool IsControl(char16_t c)
{
    return c < FirstPrintable || c == Delete || (c >= 0x80 && c < 0xa0);
}

QStringView Stem(QStringView name, QStringView extension)
{
    return name.first(name.size() - extension.size() - 1);
}

}  // namespace

bool IsPlainFileName(QStringView name)
{
    if (name.isEmpty() || name.contains(u"..") || name == u".")
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'\\' || u == u'|' || IsControl(u))
            return false;
    }
    return true;
}

bool HasExtension(QStringView name, QStringView extension)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.sliced(dot + 1) == extension;
}

QString StationFilePath(QStringView file)
{
    return IsPlainFileName(file) ? StationsFolder + file.toString() : QString();
}

QString RatingFilePath(QStringView stationFile)
{
    if (!IsPlainFileName(stationFile) || !HasExtension(stationFile, StationExtension))
        return {};
    return RatingFolder + Stem(stationFile, StationExtension).toString() + u'.' + RatingExtension;
}

QString StationFileForRating(QStringView ratingFile)
{
    if (!HasExtension(ratingFile, RatingExtension))
        return {};
    return Stem(ratingFile, RatingExtension).toString() + u'.' + StationExtension;
}

QStringList ListFolder(const QString& folder)
{
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(entries.begin(), entries.end(), CodeUnitLess());
    return entries;
}

QStringList StationFilesOf(const QStringList& listing)
{
    QStringList files;
    QSet<QString> keys;
    keys.reserve(listing.size());
    for (const QString& entry : listing) {
        if (!HasExtension(entry, StationExtension) || !IsPlainFileName(entry))
            continue;
        const QString key = SimpleUpper(entry);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        files.append(entry);
    }
    return files;
}

std::optional<StationHeader> ReadStationHeader(io::ZipReader& reader, QStringView file)
{
    const QString path = StationFilePath(file);
    if (path.isEmpty() || reader.Open(path) != io::ZipStatus::Ok)
        return std::nullopt;
    const io::ZipData entry = reader.Extract(StationIdEntry, StationIdEntryCap);
    reader.Close();
    if (!entry.ok())
        return std::nullopt;
    const QList<QByteArray> lines = io::SplitLines(entry.data);
    StationHeader header;
    if (lines.size() > NameLine)
        header.name = QString::fromLatin1(lines[NameLine]);
    if (lines.size() > GenreLine)
        header.genre = LowByte(io::ReadLeadingInt(QString::fromLatin1(lines[GenreLine])));
    return header;
}
