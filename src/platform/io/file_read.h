// Reads a whole regular file, refusing one larger than the caller's cap.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

namespace io {

std::optional<QByteArray> ReadFileCapped(const QString& path, qint64 cap);

// What the device holds from its position on, at most `limit` bytes. The buffer grows
// with what is read, so a large limit costs nothing for a small file. Nothing when
// a read fails.
std::optional<QByteArray> ReadUpTo(QIODevice& device, qint64 limit);

}  // namespace io
