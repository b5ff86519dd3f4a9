// Text read line by line: a line is the bytes up to LF or a NUL byte (either
// ends it), with every CR byte dropped. Bytes after the last terminator form
// a last line when there are any; a terminator at the very end adds no empty
// line after it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>

namespace io {

QList<QByteArray> SplitLines(QByteArrayView bytes);
// The same rules for text already decoded (the characters LF, NUL and CR).
QStringList SplitLines(QStringView text);

}  // namespace io
