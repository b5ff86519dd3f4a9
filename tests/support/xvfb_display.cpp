#include "support/xvfb_display.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

namespace {

// Generous: on a loaded machine Xvfb takes many seconds to set up its screen and keyboard.
constexpr int StartLimitMs = 120000;
constexpr int ToolLimitMs = 60000;

// Runs xdotool on the display; true when it ended with exit code 0.
bool RunXdoTool(const QString& display, const QStringList& arguments, QProcess& tool)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start("xdotool", arguments);
    return tool.waitForFinished(ToolLimitMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

}  // namespace

XvfbDisplay::XvfbDisplay(const std::string& screen)
{
    const std::string log = folder.filePath("xvfb.log").toStdString();
    // -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, log);
    const QRegularExpression number("^(\\d+)$", QRegularExpression::MultilineOption);
    QRegularExpressionMatch match;
    const auto numberWritten = [&] {
        QFile file(QString::fromStdString(log));
        return file.open(QIODevice::ReadOnly)
            && (match = number.match(QString::fromLocal8Bit(file.readAll()))).hasMatch();
    };
    // Ends early when Xvfb has ended.
    if (process->Started() && WaitForServer(*process, StartLimitMs, numberWritten))
        name = ":" + match.captured(1);
}

bool XvfbDisplay::XdoTool(const QStringList& arguments) const
{
    QProcess tool;
    return RunXdoTool(name, arguments, tool);
}

std::string XvfbDisplay::XdoToolOutput(const std::vector<std::string>& arguments) const
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    QProcess tool;
    return RunXdoTool(name, args, tool) ? tool.readAllStandardOutput().toStdString() : std::string();
}

}  // namespace testsupport
