#pragma once
// The station server's list vlm_stations.txt: one entry per station file, "stem=size",
// entries separated by LF. Which entries may be used: only plain file names, so that
// no entry can reach a file outside stations/.
#include <QString>
#include <QStringList>

// The text before the first "=" + ".vlm" (without "=": ".vlm").
QString GetListLineFileName(const QString& line);
// The text after the first "=" (without "=": the whole line): the size is read from all
// of it.
QString GetListLineSize(const QString& line);

// Whether a list entry names a station file that may be kept, fetched or shown: a plain
// file name (no "/", "\", ":", "|" nor control character) whose stem is neither empty
// nor "..". Dots inside a name are plain ("a..b.vlm"): without a folder separator a name
// reaches no other folder.
bool IsUsableListName(const QString& fileName);

// How the list's names were written: a name is fetched by exactly the bytes the list
// holds for it, so a list of Latin-1 names reaches the server's Latin-1 file names.
// Utf8 stands for UTF-16 lists too: their names are fetched by their UTF-8.
enum class ListCoding { OneBytePerChar, Utf8 };

struct ServerList {
    QStringList entries;
    ListCoding coding = ListCoding::OneBytePerChar;
};

// The list's text split at LF into entries. It is decoded by its byte-order mark; a list
// without one is read as UTF-8 when it is valid UTF-8 (the names a Linux server stores;
// Latin-1 names beyond ASCII are practically never valid UTF-8), else one byte per
// character.
ServerList SplitServerList(const QByteArray& listBytes);
// The bytes the list held for a name it gave.
QByteArray ListNameBytes(const QString& name, ListCoding coding);
// Whether any entry names a usable station file: a list without one is no list.
bool ListNamesAStation(const QStringList& entries);

// A size text with one "." before its last three characters when it is longer than
// three ("12345" gives "12.345").
QString GroupedSizeText(const QString& sizeText);
// What the update keeps and shows of a size text: the grouped form of its first
// MaxSizeTextChars characters, so that a server's long text costs no memory. The size
// itself is read from the whole text.
QString KeptSizeText(const QString& sizeText);
inline constexpr qsizetype MaxSizeTextChars = 32;
