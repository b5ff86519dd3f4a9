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
QByteArray EncodeLatin1(QStringView text);

} // namespace io
