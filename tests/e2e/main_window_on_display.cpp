#include "main_window_on_display.h"

#include <QThread>

#include <sstream>
#include <string>

namespace e2e {

MainWindowPlace FindMainWindow(const testsupport::XvfbDisplay& display)
{
    const std::string ids = display.XdoTool({"search", "--sync", "--onlyvisible", "--name", "^ Velmora$"});
    std::istringstream in(ids);
    std::string id;
    in >> id;
    if (id.empty())
        return {};
    MainWindowPlace w;
    std::istringstream geometry(display.XdoTool({"getwindowgeometry", "--shell", id}));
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
    display.XdoTool({"mousemove", std::to_string(x), std::to_string(y)});
    QThread::msleep(200);
    display.XdoTool({"click", std::to_string(button)});
}

}  // namespace e2e
