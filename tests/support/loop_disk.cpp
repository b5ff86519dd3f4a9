#include "support/loop_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdint>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {
namespace {

// From the kernel's ext4 interface: _IOR('X', 125, __u32), and the flag that drops the
// journal's pending commits too.
constexpr unsigned long Ext4ShutDown = 0x8004587D;
constexpr std::uint32_t GoingWithoutLogFlush = 2;

bool Run(const QString& program, const QStringList& arguments, int okUpTo = 0)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() <= okUpTo;
}

QString Image(const QTemporaryDir& folder)
{
    return folder.filePath("disk.img");
}

}  // namespace

LoopDisk::LoopDisk(int megabytes)
{
    if (::geteuid() != 0 || !folder.isValid() || !QDir().mkpath(Path()))
        return;
    QFile image(Image(folder));
    if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(megabytes) << 20))
        return;
    image.close();
    if (Run("mkfs.ext4", {"-q", "-F", Image(folder)}))
        Mount();
}

LoopDisk::~LoopDisk()
{
    Unmount();
}

bool LoopDisk::Mount()
{
    mounted = Run("mount", {"-o", "loop", Image(folder), Path()});
    return mounted;
}

void LoopDisk::Unmount()
{
    // A file still open on it (a test that failed half-way) detaches it lazily: no
    // mount outlives the test.
    if (mounted && !Run("umount", {Path()}))
        Run("umount", {"-l", Path()});
    mounted = false;
}

bool LoopDisk::Cut()
{
    const int fd = ::open(QFile::encodeName(Path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::uint32_t flags = GoingWithoutLogFlush;
    const bool cut = ::ioctl(fd, Ext4ShutDown, &flags) == 0;
    ::close(fd);
    return cut;
}

bool LoopDisk::Remount()
{
    Unmount();
    // e2fsck: 0 clean, 1 errors corrected.
    return Run("e2fsck", {"-f", "-y", Image(folder)}, 1) && Mount();
}

}  // namespace testsupport
