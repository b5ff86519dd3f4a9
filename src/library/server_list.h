#pragma once
// The station server's list vlm_stations.txt: one entry per station file, "stem=size",
// entries separated by LF. Which entries may be used: only plain file names, so that
// no entry can reach a file outside stations/.
#include <QString>
#include <QStringList>

// The text before the first "=" + ".vlm" (without "=": ".vlm").
QString GetListLineFileName(const QString& line);
// The text after the first "=" (without "=": the whole line).
QString GetListLineSize(const QString& line);

// Whether a list entry names a station file that may be kept, fetched or shown: a plain
// file name (no "/", "\", ":", "..", "|" nor control character) with a stem that is not
// empty.
bool IsUsableListName(const QString& fileName);

// The list's text split at LF into entries (decoded by its byte-order mark first).
QStringList SplitServerList(const QByteArray& listBytes);
// Whether any entry names a usable station file: a list without one is no list.
bool ListNamesAStation(const QStringList& entries);

// A size text with one "." before its last three characters when it is longer than
// three ("12345" gives "12.345").
QString GroupedSizeText(const QString& sizeText);
