// Text read line by line: a line is the bytes up to LF or a NUL byte (either
// ends it), with every CR byte dropped. Bytes after the last terminator form
// a last line when there are any; a terminator at the very end adds no empty
// line after it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace io {

QList<QByteArray> SplitLines(QByteArrayView bytes);

} // namespace io
