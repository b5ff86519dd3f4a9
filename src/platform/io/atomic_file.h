// Writes a file under a temporary name and renames it onto <path> only on Commit(),
// so a failed or abandoned write never leaves a half-written file under the real name.
// The temporary file is created exclusively, so the write never follows a link.
//
// The temporary name is either "<path>.part" (a stale one, or a link placed there, is
// removed first) or, with PartName::Short, a short name of its own in the same folder,
// ".part-XXXXXXXX" as mkstemp makes one: then every name a folder can hold (255 bytes)
// can be written, where "<path>.part" would be 5 bytes too long.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace io {

// Synced: on the disk before the rename, so a crash never leaves an empty file under
// the real name. Unsynced: for a file whose loss or damage costs only some work again
// (its reader must refuse a damaged copy); it spares the wait for the disk.
enum class Durability { Synced, Unsynced };

enum class PartName { Suffixed, Short };

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // abandons an uncommitted write
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const QString& path, PartName partName = PartName::Suffixed);
    bool Write(QByteArrayView bytes);
    bool Commit(Durability durability = Durability::Synced);  // closes and renames; false leaves the old file
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }
    // Where the bytes written so far can be read back before Commit ("" when not open).
    QString WrittenPath() const;

    static QString PartPath(const QString& path) { return path + QStringLiteral(".part"); }

private:
    int fd_ = -1;
    bool failed_ = false;
    QByteArray target_;
    QByteArray part_;
};

// One-call form: the whole of `bytes` becomes the file at `path`.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, Durability durability = Durability::Synced,
                         PartName partName = PartName::Suffixed);

// Removes the short temporary files (PartName::Short) that a write cut off by a crash
// left in the folder.
void RemoveShortParts(const QString& folder);

// Puts every file written in the folder's file system on the disk: one wait for many
// Unsynced commits. False when the folder cannot be opened or the sync failed.
bool SyncFolder(const QString& folder);

}  // namespace io
