/*
 * Implements the single-instance lock as an flock on a per-user file. The file name is the given
 * name made safe, placed under $XDG_RUNTIME_DIR when that folder exists and belongs to the user,
 * and otherwise as a hidden file in the home folder. AcquireInstanceMutex keeps the descriptor in
 * InstanceMutex, and ReleaseInstanceMutex closes it; InitInstanceUnit also runs
 * ReleaseInstanceMutex at exit.
 */
#include "platform/desktop/instance_lock.h"

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int InstanceMutex = 0;

namespace {

constexpr mode_t LockFileMode = 0600;
// Descriptors below this are the standard streams; the lock never takes one, so
// that 0 can mean "none held".
constexpr int FirstFreeDescriptor = 3;

// The name as a plain file name: letters, digits, ".", "_" and "-" only.
QString SafeFileName(const QString& name)
{
    // Every other character, non-ASCII ones included, becomes "_", so "My Radio/2" gives
    // "My_Radio_2". An empty name gives "_", so the file name is never just ".lock".
    QString safe;
    for (QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
            || c == u'_' || c == u'-';
        safe += plain ? c : u'_';
    }
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

bool IsOwnFolder(const char* path)
{
    struct stat st { };
    // Relative paths and folders owned by another user are refused.
    return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
}

QString HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return QString::fromLocal8Bit(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return QString::fromLocal8Bit(pw->pw_dir);
    return {};
}

}  // namespace

QString InstanceLockPath(const QString& name)
{
    const QString file = SafeFileName(name) + QStringLiteral(".lock");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsOwnFolder(runtime))
        return QString::fromLocal8Bit(runtime) + u'/' + file;
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : home + QStringLiteral("/.") + file;
}

int InitInstanceUnit()
{
    static bool done = false;
    if (!done) {
        done = true;
        std::atexit([] { ReleaseInstanceMutex(); });
    }
    return 0;
}

int AcquireInstanceMutex(const QString& name)
{
    ReleaseInstanceMutex();
    const QString path = InstanceLockPath(name);
    if (path.isEmpty())
        return 0;
    // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CLOEXEC keeps child processes
    // from inheriting the descriptor and with it the lock.
    int fd = open(path.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, LockFileMode);
    if (fd < 0)
        return 0;
    if (fd < FirstFreeDescriptor) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, FirstFreeDescriptor);
        close(fd);
        if (moved < 0)
            return 0;
        fd = moved;
    }
    InstanceMutex = fd;
    // LOCK_NB makes a lock held by another process fail at once instead of waiting for it.
    return flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
}

int ReleaseInstanceMutex()
{
    if (InstanceMutex != 0) {
        close(InstanceMutex);
        InstanceMutex = 0;
    }
    return 0;
}
