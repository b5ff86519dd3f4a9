// The single-instance lock: refused while another process holds it, free again the
// moment that process dies, and never made through a link or outside the user's own
// folders.
#include "platform/desktop/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Points XDG_RUNTIME_DIR and HOME at folders of the test's own.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are kept so TearDown can restore them after the lock is released.
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedHome_ = qgetenv("HOME");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void TearDown() override
    {
        ReleaseInstanceMutex();
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        qputenv("HOME", savedHome_);
    }

    QTemporaryDir runtime;
    QTemporaryDir home;

private:
    QByteArray savedRuntime_;
    QByteArray savedHome_;
};

// A child process that takes the lock, reports its result through a pipe and then
// waits to be killed.
pid_t StartHolder(const QString& name, int& result)
{
    // The child writes '0' plus the lock result as one byte and then pauses for good. That way it
    // holds the lock until it is killed.
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const char answer = char('0' + AcquireInstanceMutex(name));
        (void)!write(fds[1], &answer, 1);
        for (;;)
            pause();
    }
    close(fds[1]);
    char answer = '?';
    // A failed or short read gives -1, which the callers' checks reject.
    result = read(fds[0], &answer, 1) == 1 ? answer - '0' : -1;
    close(fds[0]);
    return pid;
}

void Kill(pid_t pid)
{
    // The child is reaped so it is fully gone before the next acquire.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

TEST_F(InstanceLockTest, FirstInstanceGetsAPrivateLockFile)
{
    ASSERT_EQ(AcquireInstanceMutex("Velmora"), 1);
    // A handle of 3 or more lies past stdin, stdout and stderr. The lock file must be readable and
    // writable by its owner only (mode 0600).
    EXPECT_GE(InstanceMutex, 3);
    const QString path = runtime.filePath("Velmora.lock");
    EXPECT_EQ(InstanceLockPath("Velmora"), path);
    struct stat st { };
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ReleaseInstanceMutex();
    EXPECT_EQ(InstanceMutex, 0);
}

TEST_F(InstanceLockTest, SecondProcessIsRefusedUntilTheFirstDies)
{
    int childResult = -1;
    const pid_t holder = StartHolder("Velmora", childResult);
    ASSERT_GT(holder, 0);
    ASSERT_EQ(childResult, 1);

    // The child holds the lock, so this process is refused, yet it keeps its handle. Once the
    // holder is killed, the same name succeeds.
    EXPECT_EQ(AcquireInstanceMutex("Velmora"), 0);
    EXPECT_NE(InstanceMutex, 0) << "the handle is kept also when refused";
    EXPECT_EQ(AcquireInstanceMutex("Other"), 1) << "another name is another lock";

    Kill(holder);
    EXPECT_EQ(AcquireInstanceMutex("Velmora"), 1);
}

TEST_F(InstanceLockTest, ReleasedLockIsFreeForTheNextProcess)
{
    ASSERT_EQ(AcquireInstanceMutex("Velmora"), 1);
    ReleaseInstanceMutex();
    int childResult = -1;
    const pid_t holder = StartHolder("Velmora", childResult);
    EXPECT_EQ(childResult, 1);
    Kill(holder);
}

TEST_F(InstanceLockTest, FallsBackToHomeWithoutAnOwnRuntimeFolder)
{
    const QString inHome = home.filePath(".Velmora.lock");
    // An unset, relative or missing runtime folder each falls back to a dot-file in HOME.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLockPath("Velmora"), inHome);
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(InstanceLockPath("Velmora"), inHome);
    qputenv("XDG_RUNTIME_DIR", runtime.filePath("missing").toLocal8Bit());
    EXPECT_EQ(InstanceLockPath("Velmora"), inHome);
    // Changing ownership needs root, so the foreign-owner case runs only as root. Ownership is
    // given back to root afterwards.
    if (geteuid() == 0) {
        // A runtime folder that belongs to somebody else is not used.
        ASSERT_EQ(chown(runtime.path().toLocal8Bit().constData(), 12345, 12345), 0);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        EXPECT_EQ(InstanceLockPath("Velmora"), inHome);
        ASSERT_EQ(chown(runtime.path().toLocal8Bit().constData(), 0, 0), 0);
    }
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(AcquireInstanceMutex("Velmora"), 1);
    EXPECT_TRUE(QFile::exists(inHome));
}

TEST_F(InstanceLockTest, NameCannotLeaveTheFolder)
{
    // Slashes become underscores, and an empty name becomes "_".
    EXPECT_EQ(InstanceLockPath("../x/y"), runtime.filePath(".._x_y.lock"));
    EXPECT_EQ(InstanceLockPath(""), runtime.filePath("_.lock"));
}

TEST_F(InstanceLockTest, LinkInThePlaceOfTheLockFileIsNotFollowed)
{
    const QString target = home.filePath("target");
    ASSERT_TRUE(QFile::link(target, runtime.filePath("Velmora.lock")));
    // A symlink in the lock's place makes the acquire fail without creating its target.
    EXPECT_EQ(AcquireInstanceMutex("Velmora"), 0);
    EXPECT_FALSE(QFile::exists(target));
}
