#pragma once
// A real HTTP station server on a free loopback port (tools/servers/station_server.py)
// serving a temporary folder: tests put the list archive and station files there, and
// may make chosen paths stall or end their body early. Missing files answer 404. The
// destructor ends the server with its process group.
#include "support/server_process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class StationServer {
public:
    StationServer();

    bool Ok() const { return port > 0; }
    int Port() const { return port; }
    // "http://127.0.0.1:<port>/", the form of the Server setting.
    QString BaseUrl() const;
    // Writes ROOT/<relative>, making its folders.
    bool WriteFile(const QString& relative, const QByteArray& bytes) const;
    // Paths relative to the root ("stations/a.vlm") that stall after their headers or
    // end after half their body; delayMs holds every answer back.
    void SetBehaviour(const QStringList& stall, const QStringList& truncate, int delayMs = 0) const;
    // The most requests served at the same time so far, and the number served.
    int PeakConcurrency() const;
    int RequestsServed() const;

private:
    QTemporaryDir root;
    int port = 0;
    std::unique_ptr<ProcessGroup> process;
};

}  // namespace testsupport
