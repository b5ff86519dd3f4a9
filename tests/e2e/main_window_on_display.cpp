#include "main_window_on_display.h"

#include "support/server_process.h"

#include <iterator>
#include <sstream>
#include <string>

namespace e2e {
namespace {

// Generous: the machine may be loaded.
constexpr int WaitMs = 60000;

}  // namespace

MainWindowPlace FindMainWindow(const testsupport::XvfbDisplay& display)
{
    const std::string ids = display.XdoToolOutput({"search", "--sync", "--onlyvisible", "--name", "^ Velmora$"});
    std::istringstream in(ids);
    std::string id;
    in >> id;
    if (id.empty())
        return {};
    MainWindowPlace w;
    std::istringstream geometry(display.XdoToolOutput({"getwindowgeometry", "--shell", id}));
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0)
            w.x = std::stoi(line.substr(2));
        else if (line.rfind("Y=", 0) == 0)
            w.y = std::stoi(line.substr(2));
        else if (line.rfind("HEIGHT=", 0) == 0)
            w.height = std::stoi(line.substr(7));
    }
    return w;
}

void ClickAt(const testsupport::XvfbDisplay& display, int x, int y, int button)
{
    // No --sync: it waits for a pointer that is already there to move.
    display.XdoToolOutput({"mousemove", std::to_string(x), std::to_string(y)});
    const std::string there = "x:" + std::to_string(x) + " y:" + std::to_string(y) + " ";
    testsupport::WaitUntil(WaitMs, [&] { return display.XdoToolOutput({"getmouselocation"}).rfind(there, 0) == 0; });
    display.XdoToolOutput({"click", std::to_string(button)});
}

bool WaitForPopup(const testsupport::XvfbDisplay& display, qint64 pid)
{
    // The program's windows carry its process id: the main window and, once open, the popup.
    return testsupport::WaitUntil(WaitMs, [&] {
        std::istringstream ids(display.XdoToolOutput({"search", "--onlyvisible", "--pid", std::to_string(pid)}));
        return std::distance(std::istream_iterator<std::string>(ids), std::istream_iterator<std::string>()) >= 2;
    });
}

}  // namespace e2e
