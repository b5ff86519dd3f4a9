/*
 * Helpers the fuzz targets share: the input copied into a QByteArray or cut at NUL bytes into a
 * fixed number of pieces, a temporary folder entered once per process and deleted at exit, and
 * writers that put bytes or zip archives into it. A target cuts its input into pieces, writes them
 * as files or archive entries, then hands those files to the code under test.
 */
#include "fuzz_support.h"

#include "platform/io/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzz {

QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QList<QByteArray> Pieces(const uint8_t* data, size_t size, int parts)
{
    const QByteArray all = Bytes(data, size);
    QList<QByteArray> pieces;
    qsizetype start = 0;
    // Stops one piece short so that the last piece keeps the rest, NULs included; "a\0b\0c" with
    // parts 2 gives "a" and "b\0c".
    while (pieces.size() + 1 < parts) {
        const qsizetype nul = all.indexOf('\0', start);
        if (nul < 0)
            break;
        pieces.append(all.mid(start, nul - start));
        start = nul + 1;
    }
    pieces.append(all.mid(start));
    // Pads with empty pieces so that callers may index every part; "a" with parts 3 gives "a", ""
    // and "".
    while (pieces.size() < parts)
        pieces.append(QByteArray());
    return pieces;
}

void EnterScratchFolder()
{
    // Static, so the folder is made on the first call only and later calls return at once.
    static QTemporaryDir* folder = nullptr;
    if (folder)
        return;
    folder = new QTemporaryDir;
    // Aborts when no folder can be made or entered, so that no target runs in the starting
    // directory.
    if (!folder->isValid() || !QDir::setCurrent(folder->path()))
        std::abort();
    std::atexit([] { delete folder; });
}

bool WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    io::ZipWriter zip;
    if (zip.Create(path) != io::ZipStatus::Ok)
        return false;
    for (const auto& [name, bytes] : entries)
        if (zip.Add(name, bytes) != io::ZipStatus::Ok)
            return false;
    return zip.Close() == io::ZipStatus::Ok;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write also counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace fuzz
