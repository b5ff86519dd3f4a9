#pragma once
// A bare X server (Xvfb) of a test's own on a free display number, stopped with the
// object; and xdotool run against it, as another client of that display.
#include "support/server_process.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace testsupport {

class XvfbServer {
public:
    XvfbServer();  // starts it; check Started()
    bool Started() const { return started; }
    // ":N"
    QString Name() const { return name; }
    // Runs xdotool with the arguments against this display; true on exit code 0.
    bool XdoTool(const QStringList& arguments) const;

private:
    std::unique_ptr<ProcessGroup> server;
    QString name;
    bool started = false;
};

}  // namespace testsupport
