#pragma once
// Reading playlists for the station editor: the type found from the path, the .pls,
// .m3u and .asx readers, and the generic importer that takes the "http://" URLs of any
// text. A file is decoded by its byte-order mark; without one as UTF-8 when its bytes are
// valid UTF-8, else one byte per character as Windows programs write them (Windows-1252).
// Then it is read line by line without a copy per line; the taken texts keep their letter
// case.
#include <QByteArray>
#include <QString>
#include <QStringList>

enum class EditorFileType { Text, Pls, M3u, Asx, Vlm };

// ".pls", ".m3u", ".asx", ".vlm" anywhere after the first character, ignoring letter
// case, tested in that order with a later match winning; none: plain text.
EditorFileType EditorFileTypeOf(const QString& path);

struct PlaylistRead {
    QString name;      // "" when the file gave none
    QString homepage;  // "" when the file gave none
    QStringList urls;
    bool needsGenericImport = false;
};

// entryCount: the last "NumberOfEntries=" read, kept from one import to the next.
PlaylistRead ReadPlsPlaylist(const QByteArray& bytes, int& entryCount);
PlaylistRead ReadM3uPlaylist(const QByteArray& bytes);
PlaylistRead ReadAsxPlaylist(const QByteArray& bytes);

// The URL of a line that holds "http://": from there to the end of the line or to the
// first blank, quote, "<" or ">".
QString UrlInLine(QStringView line);
// The URLs of every line that holds "http://" and not "#EXTINF:", in file order.
QStringList ImportUrls(const QByteArray& bytes);

// Real playlists hold a few KB; a larger file is no playlist and is not read at all.
inline constexpr qint64 PlaylistReadCap = 2 * 1024 * 1024;
