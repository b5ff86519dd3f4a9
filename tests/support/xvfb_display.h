#pragma once
// A virtual X display (Xvfb) of its own for one test, on a display number the server
// picks itself (so two tests never meet on one), ended with its process group; and
// xdotool run against it, as another client of that display.
#include "support/server_process.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class XvfbDisplay {
public:
    // screen: Xvfb's "WxHxDepth".
    explicit XvfbDisplay(const std::string& screen = "1024x768x24");
    bool Ok() const { return !name.isEmpty(); }
    // ":N"
    QString Name() const { return name; }
    // Runs xdotool with the arguments on this display; true on exit code 0.
    bool XdoTool(const QStringList& arguments) const;
    // The same; its standard output, or "" on failure.
    std::string XdoToolOutput(const std::vector<std::string>& arguments) const;

private:
    QTemporaryDir folder;
    std::unique_ptr<ProcessGroup> process;
    QString name;
};

}  // namespace testsupport
