// Reads a whole regular file, refusing one larger than the caller's cap.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace io {

std::optional<QByteArray> ReadFileCapped(const QString& path, qint64 cap);

} // namespace io
