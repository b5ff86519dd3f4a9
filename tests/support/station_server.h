#pragma once
// A real HTTP station server on a free loopback port (tools/servers/station_server.py)
// serving a temporary folder: tests put the list archive and station files there, and
// may make chosen paths stall, end their body early or never end it. A request names the
// file of exactly its percent-decoded bytes. Missing files answer 404. The destructor
// ends the server with its process group.
#include "support/server_process.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class StationServer {
public:
    StationServer();
    ~StationServer();

    bool Ok() const { return port > 0; }
    int Port() const { return port; }
    // "http://127.0.0.1:<port>/", the form of the Server setting.
    QString BaseUrl() const;
    // Writes ROOT/<relative>, making its folders.
    bool WriteFile(const QString& relative, const QByteArray& bytes) const;
    // Writes ROOT/<relative> under exactly these bytes (a name in any encoding), making
    // its folders.
    bool WriteRawNamedFile(const QByteArray& relative, const QByteArray& bytes) const;
    // Paths relative to the root ("stations/a.vlm") that stall after their headers or
    // end after half their body; delayMs holds every answer back.
    void SetBehaviour(const QStringList& stall, const QStringList& truncate, int delayMs = 0) const;
    // Paths that answer 200 without a length and then `bytes` bytes every intervalMs
    // for as long as the client reads (on top of the behaviour set before).
    void SetEndless(const QString& path, int bytes, int intervalMs) const;
    // The most requests served at the same time so far, and the number served.
    int PeakConcurrency() const;
    int RequestsServed() const;

private:
    void WriteRules() const;

    QTemporaryDir root;
    mutable QJsonObject rules;
    // Removed by hand: a name that is not UTF-8 cannot be removed by its decoded text.
    mutable QByteArrayList rawNamedFiles;
    int port = 0;
    std::unique_ptr<ProcessGroup> process;
};

}  // namespace testsupport
