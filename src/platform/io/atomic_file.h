// Writes a file under a temporary name and renames it onto <path> only on Commit(),
// so a failed or abandoned write never leaves a half-written file under the real name.
// The temporary file is created exclusively, so the write never follows a link.
//
// The temporary name is either "<path>.part" (a stale one, or a link placed there, is
// removed first) or, with PartName::Short, a short name of its own in the same folder,
// ".part|XXXXXXXX" with eight random letters and digits: then every name a folder can
// hold (255 bytes) can be written, where "<path>.part" would be 5 bytes too long. The
// "|" keeps it apart from every station file, whose names never hold one.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace io {

// Synced: on the disk before the rename, so a crash never leaves an empty file under
// the real name, and the folder flushed after it, so a save that was confirmed is not
// undone by a power cut. Unsynced: for a file whose loss or damage costs only some work
// again (its reader must refuse a damaged copy); it spares the waits for the disk.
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
    // The two halves of an unsynced Commit, for many files put on the disk by one
    // SyncFolder between them: Finish closes the file under its temporary name, Rename
    // then gives it its name. False (and the temporary file gone) when that failed.
    bool Finish();
    bool Rename();
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }
    // Where the bytes written so far can be read back before Commit ("" when not open).
    QString WrittenPath() const;

    static QString PartPath(const QString& path) { return path + QStringLiteral(".part"); }

private:
    int fd_ = -1;
    bool failed_ = false;
    bool finished_ = false;  // closed by Finish, waiting for Rename
    QByteArray target_;
    QByteArray part_;
};

// One-call form: the whole of `bytes` becomes the file at `path`.
bool WriteFileAtomically(const QString& path, QByteArrayView bytes, Durability durability = Durability::Synced,
                         PartName partName = PartName::Suffixed);

// Removes the short temporary files (PartName::Short) that a write cut off by a crash
// left in the folder; no other name.
void RemoveShortParts(const QString& folder);
// Removes the "<name>.part" files (PartName::Suffixed) of names ending with `ending`
// (for example ".db") that a write cut off by a crash left in the folder.
void RemoveSuffixedParts(const QString& folder, QStringView ending);

// Puts every file written in the folder's file system on the disk: one wait for many
// Unsynced commits. False when the folder cannot be opened or the sync failed.
bool SyncFolder(const QString& folder);
// Puts the folder's own entries on the disk (the names made, renamed or removed in it),
// not the files' contents. A file system that cannot flush a folder counts as done.
bool FlushFolder(const QString& folder);
// Removes the file and flushes its folder, so that a power cut cannot bring it back.
// True when the file is gone (or was not there).
bool RemoveDurably(const QString& path);

}  // namespace io
