#pragma once
// A small ext4 file system of its own, loop-mounted, on which a power cut can be made:
// EXT4_IOC_SHUTDOWN without a log flush drops all that had not reached the device and
// fails every later write, as a real cut does; Remount then checks the file system and
// mounts it again, as the next start after the cut would find it. Needs root and a free
// loop device: Ok() is false otherwise, and the tests that need it skip.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class LoopDisk {
public:
    explicit LoopDisk(int megabytes = 64);
    ~LoopDisk();
    LoopDisk(const LoopDisk&) = delete;
    LoopDisk& operator=(const LoopDisk&) = delete;

    bool Ok() const { return mounted; }
    // Where the file system is mounted.
    QString Path() const { return folder.filePath("mount"); }
    // The power cut: nothing more reaches the device.
    bool Cut();
    // Unmounts (every file on it must be closed), checks and repairs it, mounts it again.
    bool Remount();

private:
    bool Mount();
    void Unmount();

    QTemporaryDir folder;
    bool mounted = false;
};

}  // namespace testsupport
