// Writes a file under a temporary name in its folder and renames it onto <path> only on
// Commit(), so a failed or abandoned write never leaves a half-written file under the
// real name. The temporary file is created exclusively, so the write never follows a
// link: "<path>.part" (a stale one, or a link placed there, is removed first), or a short
// name of its own, for a target whose name leaves no room for five more bytes.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace io {

// Synced: on the disk before the rename, so a crash never leaves an empty file under
// the real name. Unsynced: for a file whose loss or damage costs only some work again
// (its reader must refuse a damaged copy); it spares the wait for the disk.
enum class Durability { Synced, Unsynced };

// PartSuffix: "<path>.part". OwnShortName: ".part-XXXXXX" in the same folder, made with a
// random name as mkstemp makes one, so that every name the folder can hold can be written.
enum class TempName { PartSuffix, OwnShortName };

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // abandons an uncommitted write
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const QString& path, TempName temp = TempName::PartSuffix);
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

// Creates a new file of a random short name (".part-XXXXXX") in the folder of `target`,
// exclusively and without following a link: its descriptor, and its path in `created`;
// -1 when none could be made.
int CreateOwnTempFileBeside(const QByteArray& target, QByteArray& created);

}  // namespace io
