// Text of whole files: decoded by its byte-order mark (UTF-8, UTF-16 LE or
// BE), otherwise one byte per character (Latin-1); written back one byte per
// character, characters above 255 as their low byte.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace io {

QString DecodeText(QByteArrayView bytes);
// One byte per character as Windows-1252 reads them: Latin-1 but for 0x80-0x9F, which
// are the euro sign, dashes, curly quotes and such; the five bytes Windows-1252 leaves
// undefined stay the control characters Latin-1 gives them.
QString DecodeWindows1252(QByteArrayView bytes);
// Whether the bytes begin with a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark.
bool StartsWithByteOrderMark(QByteArrayView bytes);
QByteArray EncodeLatin1(QStringView text);
// Text that DecodeText gives back whole: one byte per character when every character
// fits Latin-1, else UTF-8 behind a byte-order mark. Latin-1 text whose first bytes
// would read as a mark is written as UTF-8 too.
QByteArray EncodeLatin1OrMarkedUtf8(QStringView text);

}  // namespace io
