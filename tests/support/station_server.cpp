/*
 * Drives the station script through files in its served root. Tests write their files there, and
 * behaviour.json carries the stall, truncate, delay and endless rules. stats.json in the root is
 * read back for the counters. The rules object keeps every setting, so each write replaces the
 * whole file with all rules so far.
 */
#include "support/station_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace testsupport {

namespace {

// A missing or unreadable file, or text that is not a JSON object, gives an empty object, so both
// counters read 0.
QJsonObject ReadStats(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

}  // namespace

StationServer::StationServer()
{
    if (root.isValid())
        port = StartPortFileServer("station_server.py", root.path().toStdString(), process);
}

StationServer::~StationServer()
{
    // The server is stopped before its files go; the temporary root, destroyed last among the
    // members, removes everything else.
    process.reset();
    for (const QByteArray& path : rawNamedFiles)
        ::unlink(path.constData());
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

bool StationServer::WriteRawNamedFile(const QByteArray& relative, const QByteArray& bytes) const
{
    // Makes the folders of everything up to the last '/'; a name without '/' gives an empty part,
    // and the file goes straight into the root.
    QDir(root.path()).mkpath(QFile::decodeName(relative.left(relative.lastIndexOf('/') + 1)));
    const QByteArray path = QFile::encodeName(root.path()) + '/' + relative;
    FILE* f = std::fopen(path.constData(), "wb");
    if (!f)
        return false;
    // Recorded as soon as the file exists, so the destructor removes it even when the write below
    // fails.
    rawNamedFiles.append(path);
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
    return std::fclose(f) == 0 && written;
}

void StationServer::SetBehaviour(const QStringList& stall, const QStringList& truncate, int delayMs) const
{
    // Each call replaces all three of these keys and leaves the endless map alone.
    rules["stall"] = QJsonArray::fromStringList(stall);
    rules["truncate"] = QJsonArray::fromStringList(truncate);
    rules["delay_ms"] = delayMs;
    WriteRules();
}

void StationServer::SetEndless(const QString& path, int bytes, int intervalMs) const
{
    // Merges into the map already there, so each path keeps its own [bytes, intervalMs] pair, and
    // a repeated path takes the newer pair.
    QJsonObject endless = rules["endless"].toObject();
    endless[path] = QJsonArray{bytes, intervalMs};
    rules["endless"] = endless;
    WriteRules();
}

void StationServer::WriteRules() const
{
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
