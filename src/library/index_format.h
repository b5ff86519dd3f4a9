#pragma once
// The lines of the station index vlm.dat: name|stem|genre|<rating><fav>, one per record
// in map order, each ended by CR LF. The entry is one byte per character, or UTF-8 behind
// a byte-order mark when a name or file name holds a character above U+00FF.
//
// A station name may hold "|" (it is stored without escaping). The stem, the genre and
// the two digits never do, so a line is read from its right end: the last three fields
// are the stem, the genre and the digits, and everything before them is the name.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

struct trecord;

inline const QString IndexFileName = QStringLiteral("vlm.dat");
inline const QString IndexEntryName = QStringLiteral("vlm.dat");

struct IndexLine {
    QString name;
    QString filename;  // the stem + ".vlm"
    uint8_t genre = 0;
    uint8_t rating = 0;
    uint8_t fav = 0;
};

// The text of a record's line, CR LF included.
QString FormatIndexLine(const trecord& record);
// The whole entry: every record's line in map order, encoded as the index is stored.
QByteArray IndexEntryBytes();

// One line without its LF (a CR at its end is ignored). Nothing when the line does
// not have the three fields after the name, when the stem does not make a plain file
// name, when the name is longer than a station name may be, or when the last field is
// not two digits.
std::optional<IndexLine> ParseIndexLine(QStringView line);

// The decoded entry is split at LF; the piece after the last LF is not a line.
qsizetype IndexLineCount(QStringView text);
// Hands each line to `take`, first to last (it may move the texts out); false at the
// first line refused (the lines before it have been handed over).
bool ForEachIndexLine(QStringView text, const std::function<void(IndexLine&)>& take);
