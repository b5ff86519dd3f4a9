#include "platform/io/file_read.h"

#include <QFile>
#include <QFileInfo>

namespace io {

std::optional<QByteArray> ReadFileCapped(const QString& path, qint64 cap)
{
    // Only regular files: a FIFO or device would block or never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > cap)
        return std::nullopt;
    // Read one byte past the cap so a file that grew meanwhile is still refused.
    QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace io
