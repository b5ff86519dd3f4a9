#pragma once
// The system calls of a program run under strace: each thread's calls go to a file of
// their own (no thread's line is cut by another's), file descriptors are shown with
// their paths, and the calls of the program's main thread are read back in order.
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

namespace testsupport {

struct SyscallLine {
    QString name;    // "fsync"
    QString args;    // what stands between the parentheses, paths of descriptors included
    QString result;  // what follows " = "
};

class SyscallTrace {
public:
    // logPrefix: strace writes <logPrefix>.<thread id>.
    explicit SyscallTrace(const QString& logPrefix);

    // Whether strace is there and may trace here.
    static bool Available();
    // The command line to put in front of the program: strace tracing only these calls.
    QStringList Wrapper(const QStringList& calls) const;
    // The program strace started (strace's own child), once it runs; 0 when none.
    static pid_t TracedChild(qint64 stracePid);
    // The calls of the program's main thread (its thread id is its process id).
    std::vector<SyscallLine> MainThreadCalls(pid_t program) const;

private:
    QString prefix;
};

}  // namespace testsupport
