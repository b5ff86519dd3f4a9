/*
 * Writes a file under a temporary name and renames it onto its path with POSIX calls. Open picks a
 * "<path>.part" name or a short random one in the same folder and creates it exclusively. Write
 * appends all the bytes, and Commit optionally fsyncs, then runs Finish (close) and Rename, and
 * flushes the folder when Synced. failed_ records any error since Open, so later steps stop and
 * the temporary file is unlinked, while finished_ marks a closed file that still waits for its
 * rename. The free functions clean up leftover temporary files, sync a file system or flush a
 * folder, and remove a file durably.
 */
#include "platform/io/atomic_file.h"

#include "platform/io/io_logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace io {
namespace {

// Permissions asked for at creation; the process umask still applies.
constexpr mode_t kNewFileMode = 0644;
// O_EXCL with O_CREAT fails on any existing name, and O_NOFOLLOW refuses a symbolic link.
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr char kShortPrefix[] = ".part|";
constexpr int kShortRandomChars = 8;
// How many random short names Open tries before giving up.
constexpr int kShortNameTries = 64;
constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The folder part of an encoded path, with its "/" ("" for a name alone).
QByteArray FolderOf(const QByteArray& path)
{
    // lastIndexOf gives -1 when there is no "/", so left(0) is empty; "a/b.txt" gives "a/".
    return path.left(path.lastIndexOf('/') + 1);
}

// The folder of an encoded path, as a path of its own ("." for a name alone).
QByteArray FolderPathOf(const QByteArray& path)
{
    const QByteArray folder = FolderOf(path);
    return folder.isEmpty() ? QByteArray(".") : folder;
}

bool FlushEncodedFolder(const QByteArray& folder)
{
    // A folder is opened read-only only so it can be fsynced.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        qCDebug(lcIo, "cannot open folder %s: %s", folder.constData(), qUtf8Printable(qt_error_string(errno)));
        return false;
    }
    // EINVAL: a file system without a flush of its folders (its names are kept otherwise).
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    if (!flushed)
        qCDebug(lcIo, "cannot flush folder %s: %s", folder.constData(), qUtf8Printable(qt_error_string(errno)));
    ::close(fd);
    return flushed;
}

// One of kNameChars.
bool IsNameChar(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII letters and digits only, the same set as kNameChars.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool IsShortPartName(QStringView name)
{
    const QLatin1StringView prefix(kShortPrefix);
    // Exactly the prefix (6 characters) plus 8 name characters, 14 in all.
    if (name.size() != prefix.size() + kShortRandomChars || !name.startsWith(prefix))
        return false;
    return std::all_of(name.begin() + prefix.size(), name.end(), IsNameChar);
}

// Removes the folder's files (hidden ones too) whose names the test picks.
template <typename Pick> void RemoveFilesNamed(const QString& folder, Pick pick)
{
    // Hidden is needed because every temporary name starts with ".".
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        // The test sees the bare file name; removal uses the full path.
        if (pick(QStringView(it.fileName())))
            QFile::remove(path);
    }
}

QByteArray ShortPartName(const QByteArray& folder)
{
    QByteArray name = folder + kShortPrefix;
    for (int i = 0; i < kShortRandomChars; ++i)
        name += kNameChars[QRandomGenerator::global()->bounded(int(sizeof kNameChars) - 1)];
    return name;
}

}  // namespace

AtomicFile::~AtomicFile()
{
    Abandon();
}

bool AtomicFile::Open(const QString& path, PartName partName)
{
    // Drops any write still in progress on this object first.
    Abandon();
    if (path.isEmpty())
        return false;
    target_ = QFile::encodeName(path);
    if (partName == PartName::Suffixed) {
        part_ = QFile::encodeName(PartPath(path));
        ::unlink(part_.constData());
        fd_ = ::open(part_.constData(), kOpenFlags, kNewFileMode);
    } else {
        // A name taken already (by chance or by a file left from a crash) is tried anew.
        const QByteArray folder = FolderOf(target_);
        for (int i = 0; i < kShortNameTries && fd_ < 0; ++i) {
            part_ = ShortPartName(folder);
            fd_ = ::open(part_.constData(), kOpenFlags, kNewFileMode);
            // Only EEXIST tries another name; any other error stops the loop.
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    // After a failed short-name loop, part_ holds the last name tried, which is the one logged.
    failed_ = fd_ < 0;
    if (failed_)
        qCDebug(lcIo, "cannot create %s: %s", part_.constData(), qUtf8Printable(qt_error_string(errno)));
    return fd_ >= 0;
}

QString AtomicFile::WrittenPath() const
{
    return fd_ >= 0 ? QFile::decodeName(part_) : QString();
}

bool AtomicFile::Write(QByteArrayView bytes)
{
    // After any failure every later write is refused until the next Open.
    if (fd_ < 0 || failed_)
        return false;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(left));
        // A write interrupted by a signal is retried without losing the data.
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write also counts as failure, so the loop cannot spin forever.
        if (written <= 0) {
            qCDebug(lcIo, "cannot write %s: %s", part_.constData(), qUtf8Printable(qt_error_string(errno)));
            failed_ = true;
            return false;
        }
        // Partial writes advance through the buffer until everything is written.
        data += written;
        left -= written;
    }
    return true;
}

bool AtomicFile::Commit(Durability durability)
{
    if (fd_ < 0)
        return false;
    // On the disk before the rename: a crash after it must not leave an empty file.
    if (!failed_ && durability == Durability::Synced && ::fsync(fd_) != 0) {
        qCDebug(lcIo, "cannot save %s: %s", target_.constData(), qUtf8Printable(qt_error_string(errno)));
        failed_ = true;
    }
    if (!Finish() || !Rename())
        return false;
    // The new name on the disk too: a power cut after a confirmed save must not bring
    // back the old file.
    return durability == Durability::Unsynced || FlushEncodedFolder(FolderPathOf(target_));
}

bool AtomicFile::Finish()
{
    if (fd_ < 0)
        return false;
    const bool closed = ::close(fd_) == 0;
    // Cleared even when close fails, so the descriptor is never closed twice.
    fd_ = -1;
    if (failed_ || !closed) {
        // A failure seen earlier was logged already; only a new close error is logged here.
        if (!failed_)
            qCDebug(lcIo, "cannot save %s: %s", target_.constData(), qUtf8Printable(qt_error_string(errno)));
        ::unlink(part_.constData());
        return false;
    }
    finished_ = true;
    return true;
}

bool AtomicFile::Rename()
{
    if (!finished_)
        return false;
    // Cleared first, so a later Abandon or the destructor never unlinks anything for this file
    // whatever the rename did.
    finished_ = false;
    // std::rename replaces an existing target in one step on POSIX, so readers see the old file or
    // the new one.
    if (std::rename(part_.constData(), target_.constData()) != 0) {
        qCDebug(lcIo, "cannot save %s: %s", target_.constData(), qUtf8Printable(qt_error_string(errno)));
        ::unlink(part_.constData());
        return false;
    }
    return true;
}

void AtomicFile::Abandon()
{
    // Finished but never renamed: only the temporary file is removed.
    if (finished_) {
        finished_ = false;
        ::unlink(part_.constData());
    }
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(part_.constData());
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, Durability durability, PartName partName)
{
    AtomicFile file;
    // Stops at the first failing step; the destructor's Abandon then removes the temporary file.
    return file.Open(path, partName) && file.Write(bytes) && file.Commit(durability);
}

void RemoveShortParts(const QString& folder)
{
    RemoveFilesNamed(folder, IsShortPartName);
}

void RemoveSuffixedParts(const QString& folder, QStringView ending)
{
    // ".db" gives ".db.part"; the name must be longer than that, so a file named ".db.part" alone
    // is kept.
    const QString tail = AtomicFile::PartPath(ending.toString());
    RemoveFilesNamed(folder, [&tail](QStringView name) { return name.size() > tail.size() && name.endsWith(tail); });
}

bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // syncfs flushes the whole file system that holds the folder, not just that folder.
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

bool FlushFolder(const QString& folder)
{
    return FlushEncodedFolder(QFile::encodeName(folder));
}

bool RemoveDurably(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::unlink(encoded.constData()) != 0) {
        // A file that is already gone counts as removed, without a folder flush.
        if (errno == ENOENT)
            return true;
        qCDebug(lcIo, "cannot remove %s: %s", encoded.constData(), qUtf8Printable(qt_error_string(errno)));
        return false;
    }
    return FlushEncodedFolder(FolderPathOf(encoded));
}

}  // namespace io
