#include "platform/io/atomic_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace io {
namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr int kOwnNameAttempts = 100;
constexpr char kOwnNamePrefix[] = ".part-";
constexpr int kOwnNameRandomChars = 6;

QByteArray RandomNameChars()
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray chars(kOwnNameRandomChars, Qt::Uninitialized);
    for (char& c : chars)
        c = alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
    return chars;
}

}  // namespace

int CreateOwnTempFileBeside(const QByteArray& target, QByteArray& created)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    for (int attempt = 0; attempt < kOwnNameAttempts; ++attempt) {
        const QByteArray candidate = folder + kOwnNamePrefix + RandomNameChars();
        const int fd = ::open(candidate.constData(), kCreateFlags, kNewFileMode);
        if (fd >= 0) {
            created = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

AtomicFile::~AtomicFile()
{
    Abandon();
}

bool AtomicFile::Open(const QString& path, TempName temp)
{
    Abandon();
    if (path.isEmpty())
        return false;
    target_ = QFile::encodeName(path);
    part_.clear();
    if (temp == TempName::OwnShortName) {
        fd_ = CreateOwnTempFileBeside(target_, part_);
    } else {
        part_ = QFile::encodeName(PartPath(path));
        ::unlink(part_.constData());
        fd_ = ::open(part_.constData(), kCreateFlags, kNewFileMode);
    }
    failed_ = fd_ < 0;
    return fd_ >= 0;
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

bool WriteFileAtomically(const QString& path, QByteArrayView bytes, Durability durability)
{
    AtomicFile file;
    return file.Open(path) && file.Write(bytes) && file.Commit(durability);
}

}  // namespace io
