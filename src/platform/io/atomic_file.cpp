#include "platform/io/atomic_file.h"

#include "platform/io/io_logging.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace io {
namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr int kOpenFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr char kShortPrefix[] = ".part-";
constexpr int kShortRandomChars = 8;
constexpr int kShortNameTries = 64;
constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The folder part of an encoded path, with its "/" ("" for a name alone).
QByteArray FolderOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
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
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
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
    if (fd_ < 0 || failed_)
        return false;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            qCDebug(lcIo, "cannot write %s: %s", part_.constData(), qUtf8Printable(qt_error_string(errno)));
            failed_ = true;
            return false;
        }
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
    const bool synced = failed_ || durability == Durability::Unsynced || ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0 && synced;
    fd_ = -1;
    if (failed_ || !closed || std::rename(part_.constData(), target_.constData()) != 0) {
        if (!failed_)
            qCDebug(lcIo, "cannot save %s: %s", target_.constData(), qUtf8Printable(qt_error_string(errno)));
        ::unlink(part_.constData());
        return false;
    }
    return true;
}

void AtomicFile::Abandon()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(part_.constData());
}

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, Durability durability, PartName partName)
{
    AtomicFile file;
    return file.Open(path, partName) && file.Write(bytes) && file.Commit(durability);
}

void RemoveShortParts(const QString& folder)
{
    QDir dir(folder);
    const QString pattern = QLatin1String(kShortPrefix) + QString(kShortRandomChars, u'?');
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace io
