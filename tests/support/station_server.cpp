#include "support/station_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {

namespace {

constexpr int kStartLimitMs = 15000;

QJsonObject ReadStats(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The system's interpreter: a version manager's shim in PATH costs seconds per start.
std::string Python()
{
    return QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

}  // namespace

StationServer::StationServer()
{
    if (!root.isValid())
        return;
    const std::string folder = root.path().toStdString();
    const std::string portFile = folder + "/port";
    process = std::make_unique<ProcessGroup>(
        std::vector<std::string>{Python(), ServerScriptPath("station_server.py"), folder, portFile},
        folder + "/server.log");
    if (!process->Started() || !WaitForFile(portFile, kStartLimitMs))
        return;
    QFile f(QString::fromStdString(portFile));
    if (f.open(QIODevice::ReadOnly))
        port = f.readAll().trimmed().toInt();
    f.remove();
    if (port > 0 && !WaitForPort(port, kStartLimitMs))
        port = 0;
}

QString StationServer::BaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

bool StationServer::WriteFile(const QString& relative, const QByteArray& bytes) const
{
    const QString path = root.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void StationServer::SetBehaviour(const QStringList& stall, const QStringList& truncate, int delayMs) const
{
    QJsonObject rules;
    rules["stall"] = QJsonArray::fromStringList(stall);
    rules["truncate"] = QJsonArray::fromStringList(truncate);
    rules["delay_ms"] = delayMs;
    WriteFile("behaviour.json", QJsonDocument(rules).toJson());
}

int StationServer::PeakConcurrency() const
{
    return ReadStats(root.filePath("stats.json")).value("peak").toInt();
}

int StationServer::RequestsServed() const
{
    return ReadStats(root.filePath("stats.json")).value("served").toInt();
}

}  // namespace testsupport
