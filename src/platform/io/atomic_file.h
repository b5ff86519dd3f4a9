// Writes a file as "<path>.part" and renames it onto <path> only on Commit(),
// so a failed or abandoned write never leaves a half-written file under the
// real name. A stale ".part" (or a link placed there) is removed first and
// the new one is created exclusively, so the write never follows a link.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace io {

// Synced: on the disk before the rename, so a crash never leaves an empty file under
// the real name. Unsynced: for a file whose loss or damage costs only some work again
// (its reader must refuse a damaged copy); it spares the wait for the disk.
enum class Durability { Synced, Unsynced };

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // abandons an uncommitted write
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const QString& path);
    bool Write(QByteArrayView bytes);
    bool Commit(Durability durability = Durability::Synced);  // closes and renames; false leaves the old file
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }

    static QString PartPath(const QString& path) { return path + QStringLiteral(".part"); }

private:
    int fd_ = -1;
    bool failed_ = false;
    QByteArray target_;
    QByteArray part_;
};

// One-call form: the whole of `bytes` becomes the file at `path`.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, Durability durability = Durability::Synced);

}  // namespace io
