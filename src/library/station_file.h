#pragma once
// Where station files and rating files live, which names may be used for them, and
// reading a station file's header for the index.
//
// Every path built from a file name that came from outside (the index, the server
// list, a list row) goes through IsPlainFileName first: such a name never holds "/",
// "\", a "|" (the index's field separator) or a control character, nor is it "." or
// "..", so it can never reach outside stations/ and db/.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

class FolderReader;
namespace io {
class ZipReader;
}

inline const QString StationsFolder = QStringLiteral("stations/");
inline const QString RatingFolder = QStringLiteral("db/");
inline const QString StationExtension = QStringLiteral("vlm");
inline const QString RatingExtension = QStringLiteral("db");
inline const QString StationIdEntry = QStringLiteral("station_id.txt");

// A station file's header is a few short lines; anything larger is not a station.
inline constexpr qint64 StationIdEntryCap = 1024 * 1024;
// A station logo is drawn at 274 x 87: a picture of more pixels than this is no logo
// (and would only cost memory and decoding time).
inline constexpr uint64_t LogoPixelCap = 1024 * 1024;
// A station file holds its header and a logo (the player reads one of up to 4 MB):
// larger than this it is no station file.
inline constexpr qint64 StationFileCap = 8 * 1024 * 1024;
// A rating file holds two short lines.
inline constexpr qint64 RatingFileCap = 4096;
// A Linux file name holds at most 255 bytes.
inline constexpr qsizetype MaxFileNameBytes = 255;
// Real station names are a few dozen characters; a longer one in the index or a station
// file is damage, treated like an unreadable station.
inline constexpr qsizetype MaxStationNameChars = 1024;

// At most 255 bytes as a file name (UTF-8), and none of the characters above.
bool IsPlainFileName(QStringView name);

// Whether the text after the last "." is exactly `extension` (letter case counts).
bool HasExtension(QStringView name, QStringView extension);

// "stations/" + file; "" when the name is not plain.
QString StationFilePath(QStringView file);
// The station file's rating file, "db/" + name with its ".vlm" replaced by ".db";
// "" when the name is not plain or does not end with ".vlm".
QString RatingFilePath(QStringView stationFile);
// The station file that a rating file ("x.db") belongs to ("x.vlm").
QString StationFileForRating(QStringView ratingFile);

// The entries of a folder without "." and "..", of any kind, sorted by UTF-16 code units
// (so that "first" means the same thing at every start). A name that is not valid UTF-8
// is left out: it could not be opened again by its decoded text.
QStringList ListFolder(const QString& folder);

// The station files of a listing that the library keeps: extension exactly "vlm", a
// plain name, and of names that differ only in letter case the first in listing order.
QStringList StationFilesOf(const QStringList& listing);
// How many station files StationFilesOf would keep from the folder's listing (names
// that differ only in letter case count once), without building the list.
int CountStationFiles(const QString& folder);
int CountStationFiles(FolderReader& folder);

struct StationHeader {
    QString name;
    uint8_t genre = 0;
};

// Opens stations/ + file with the reader, takes line 1 (name) and line 3 (genre) of
// station_id.txt (decoded by its byte-order mark, else one byte per character), closes
// the archive. Nothing when the file is not a readable archive, has no such entry, or
// names its station with more than MaxStationNameChars characters.
std::optional<StationHeader> ReadStationHeader(io::ZipReader& reader, QStringView file);
