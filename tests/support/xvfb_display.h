#pragma once
// A virtual X display (Xvfb) of its own for one test, on the first free display number,
// ended with its process group.
#include "support/server_process.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace testsupport {

class XvfbDisplay {
public:
    XvfbDisplay();
    bool Ok() const { return !name.empty(); }
    // ":N"
    const std::string& Name() const { return name; }
    // Runs xdotool with the arguments on this display; its standard output, or "" on failure.
    std::string XdoTool(const std::vector<std::string>& arguments) const;

private:
    QTemporaryDir folder;
    std::unique_ptr<ProcessGroup> process;
    std::string name;
};

}  // namespace testsupport
