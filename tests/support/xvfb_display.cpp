#include "support/xvfb_display.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace testsupport {

namespace {

constexpr int StartLimitMs = 10000;
constexpr int PollMs = 50;
constexpr int ToolLimitMs = 15000;

}  // namespace

XvfbDisplay::XvfbDisplay()
{
    const std::string log = folder.filePath("xvfb.log").toStdString();
    // -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, log);
    const QRegularExpression number("^(\\d+)$", QRegularExpression::MultilineOption);
    for (int waited = 0; waited < StartLimitMs && process->Started(); waited += PollMs) {
        QFile file(QString::fromStdString(log));
        if (file.open(QIODevice::ReadOnly)) {
            const auto match = number.match(QString::fromLocal8Bit(file.readAll()));
            if (match.hasMatch()) {
                name = ":" + match.captured(1).toStdString();
                return;
            }
        }
        QThread::msleep(PollMs);
    }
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
