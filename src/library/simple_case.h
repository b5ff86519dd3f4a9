#pragma once
// Upper- and lower-casing of station names, file names and search text by the Unicode
// simple case mapping, one code point at a time: the length in code points never
// changes (QString::toUpper would turn "ß" into "SS").
#include <QString>
#include <QStringView>

QString SimpleUpper(QStringView text);
QString SimpleLower(QStringView text);

// Whether `text`, lower-cased by the simple mapping, contains `lowerNeedle` (already
// lower-cased). Does not allocate for text without surrogate pairs.
bool ContainsLowered(QStringView text, QStringView lowerNeedle);
