#pragma once
// Runs the real velmora program in a program folder of its own (offscreen, its own
// runtime folder so that the instance lock of one test never meets another's).
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace testsupport {

class ProgramRunner {
public:
    // programFolder: the program folder (current directory of the program).
    explicit ProgramRunner(const QString& programFolder, const QString& runtimeDir = QString());
    ~ProgramRunner();

    void SetEnvironment(const QString& name, const QString& value);
    bool Start(const QStringList& arguments = {});
    // Starts the program through another one (its command line first, e.g. a tracer's).
    bool StartWrapped(const QStringList& wrapper, const QStringList& arguments = {});
    // Sends SIGTERM (the session asking the program to end) and waits for the end.
    bool Terminate(int timeoutMs = 10000);
    // Sends SIGTERM without waiting.
    void SendTerminate();
    bool WaitForExit(int timeoutMs);
    // Waits until the output so far holds the text.
    bool WaitForOutput(const QString& text, int timeoutMs);
    // The exit code; -1 when a signal ended the program.
    int ExitCode() const;
    // "exit code N" or "ended by signal N", for a failure's message.
    std::string HowItEnded() const;
    QString Output();  // standard output and error so far
    QProcess& Process() { return *process; }

    static QString ProgramPath();

private:
    QString folder;
    std::unique_ptr<QProcess> process;
    QString output;
};

}  // namespace testsupport
