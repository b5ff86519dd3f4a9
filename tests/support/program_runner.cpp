#include "support/program_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <csignal>

namespace testsupport {

ProgramRunner::ProgramRunner(const QString& programFolder, const QString& runtimeDir)
    : folder(programFolder)
    , process(std::make_unique<QProcess>())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORA_AUTO_ANSWER", "yes");
    // The program's debug lines ("velmora.shell: start-up done", "velmora.audio: playing
    // URL") are the events the tests wait on.
    env.insert("QT_LOGGING_RULES", "velmora.*.debug=true");
    if (!env.contains("VELMORA_AUDIO_SINK"))
        env.insert("VELMORA_AUDIO_SINK", "fakesink sync=true");
    env.insert("XDG_RUNTIME_DIR", runtimeDir.isEmpty() ? folder : runtimeDir);
    env.insert("LSAN_OPTIONS",
               "suppressions=" + QString::fromLocal8Bit(qgetenv("VELMORA_SOURCE_DIR")) + "/tests/lsan.supp");
    // No session bus: the secret store answers "unavailable" at once. The address names
    // a socket that does not exist rather than none at all: with no address and an X
    // display, D-Bus clients (Qt's accessibility, the secret store) fork a bus launcher,
    // and a child forked from a busy threaded program can hang before its exec, leaving
    // the start-up waiting on it for good.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + env.value("XDG_RUNTIME_DIR") + "/no-session-bus");
    // No X display unless a test gives its own: the hotkeys never grab the user's keys.
    env.remove("DISPLAY");
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
}

ProgramRunner::~ProgramRunner()
{
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
}

void ProgramRunner::SetEnvironment(const QString& name, const QString& value)
{
    QProcessEnvironment env = process->processEnvironment();
    env.insert(name, value);
    process->setProcessEnvironment(env);
}

QString ProgramRunner::ProgramPath()
{
    return QString::fromLocal8Bit(qgetenv("VELMORA_BINARY_DIR")) + "/velmora";
}

bool ProgramRunner::Start(const QStringList& arguments)
{
    process->start(ProgramPath(), arguments);
    return process->waitForStarted(10000);
}

bool ProgramRunner::StartWrapped(const QStringList& wrapper, const QStringList& arguments)
{
    process->start(wrapper.value(0), wrapper.mid(1) + QStringList{ProgramPath()} + arguments);
    return process->waitForStarted(10000);
}

bool ProgramRunner::Terminate(int timeoutMs)
{
    if (process->state() == QProcess::NotRunning)
        return true;
    SendTerminate();
    return WaitForExit(timeoutMs);
}

void ProgramRunner::SendTerminate()
{
    if (process->state() != QProcess::NotRunning)
        ::kill(pid_t(process->processId()), SIGTERM);
}

bool ProgramRunner::WaitForExit(int timeoutMs)
{
    const bool done = process->state() == QProcess::NotRunning || process->waitForFinished(timeoutMs);
    output += QString::fromLocal8Bit(process->readAll());
    return done;
}

bool ProgramRunner::WaitForOutput(const QString& text, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        output += QString::fromLocal8Bit(process->readAll());
        if (output.contains(text))
            return true;
        if (process->state() == QProcess::NotRunning)
            return false;
        process->waitForReadyRead(100);
    }
    return false;
}

int ProgramRunner::ExitCode() const
{
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

std::string ProgramRunner::HowItEnded() const
{
    // After a crash QProcess holds the signal's number as the exit code.
    return (process->exitStatus() == QProcess::NormalExit ? "exit code " : "ended by signal ")
        + std::to_string(process->exitCode());
}

QString ProgramRunner::Output()
{
    output += QString::fromLocal8Bit(process->readAll());
    return output;
}

}  // namespace testsupport
