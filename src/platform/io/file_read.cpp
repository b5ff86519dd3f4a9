#include "platform/io/file_read.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace io {
namespace {

constexpr qint64 ReadChunkBytes = 64 * 1024;

}  // namespace

std::optional<QByteArray> ReadUpTo(QIODevice& device, qint64 limit)
{
    QByteArray bytes;
    while (bytes.size() < limit) {
        const qint64 want = std::min(ReadChunkBytes, limit - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + want);
        const qint64 got = device.read(bytes.data() + had, want);
        if (got < 0)
            return std::nullopt;
        bytes.resize(had + got);
        if (got == 0)
            break;
    }
    return bytes;
}

std::optional<QByteArray> ReadFileCapped(const QString& path, qint64 cap)
{
    // Only regular files: a FIFO or device would block or never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > cap)
        return std::nullopt;
    // Read one byte past the cap so a file that grew meanwhile is still refused.
    std::optional<QByteArray> bytes = ReadUpTo(file, cap + 1);
    if (!bytes || bytes->size() > cap || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

}  // namespace io
