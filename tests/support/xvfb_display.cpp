#include "support/xvfb_display.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace testsupport {

namespace {

// Generous: on a loaded machine Xvfb takes many seconds to set up its screen and keyboard.
constexpr int StartLimitMs = 120000;
constexpr int ToolLimitMs = 60000;

}  // namespace

XvfbDisplay::XvfbDisplay()
{
    const std::string log = folder.filePath("xvfb.log").toStdString();
    // -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, log);
    const QRegularExpression number("^(\\d+)$", QRegularExpression::MultilineOption);
    QRegularExpressionMatch match;
    const auto numberWritten = [&] {
        QFile file(QString::fromStdString(log));
        return file.open(QIODevice::ReadOnly)
            && (match = number.match(QString::fromLocal8Bit(file.readAll()))).hasMatch();
    };
    // Ends early when Xvfb has ended.
    if (process->Started() && WaitForServer(*process, StartLimitMs, numberWritten))
        name = ":" + match.captured(1).toStdString();
}

std::string XvfbDisplay::XdoTool(const std::vector<std::string>& arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(name));
    tool.setProcessEnvironment(env);
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    tool.start("xdotool", args);
    if (!tool.waitForFinished(ToolLimitMs) || tool.exitCode() != 0)
        return {};
    return tool.readAllStandardOutput().toStdString();
}

}  // namespace testsupport
