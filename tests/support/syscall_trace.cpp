#include "support/syscall_trace.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

SyscallTrace::SyscallTrace(const QString& logPrefix)
    : prefix(logPrefix)
{
}

bool SyscallTrace::Available()
{
    QProcess strace;
    strace.start("strace", {"-f", "-qq", "--seccomp-bpf", "-e", "trace=fsync", "-o", "/dev/null", "--", "true"});
    return strace.waitForFinished(30000) && strace.exitStatus() == QProcess::NormalExit && strace.exitCode() == 0;
}

QStringList SyscallTrace::Wrapper(const QStringList& calls) const
{
    // --seccomp-bpf: the calls not traced do not stop the program at all.
    QStringList wrapper{"strace", "-ff", "-qq", "-y", "-s", "4096", "--seccomp-bpf"};
    // LeakSanitizer cannot run under a tracer and fails the program's exit: in a
    // sanitizer build the traced program leaves the leak check out.
    const QString sanitizerOptions = qEnvironmentVariable("ASAN_OPTIONS");
    wrapper << "-E"
            << "ASAN_OPTIONS=" + sanitizerOptions + (sanitizerOptions.isEmpty() ? "" : ":") + "detect_leaks=0";
    wrapper << "-e"
            << "trace=" + calls.join(',') << "-o" << prefix << "--";
    return wrapper;
}

pid_t SyscallTrace::TracedChild(qint64 stracePid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(stracePid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return pid_t(children.readAll().trimmed().split(' ').value(0).toLongLong());
}

std::vector<SyscallLine> SyscallTrace::MainThreadCalls(pid_t program) const
{
    std::vector<SyscallLine> calls;
    QFile log(prefix + "." + QString::number(program));
    if (!log.open(QIODevice::ReadOnly))
        return calls;
    static const QRegularExpression line(QStringLiteral("^(\\w+)\\((.*)\\)\\s+= (.*)$"));
    for (const QByteArray& bytes : log.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(bytes));
        if (m.hasMatch())
            calls.push_back({m.captured(1), m.captured(2), m.captured(3)});
    }
    return calls;
}

}  // namespace testsupport
