#include "shell/wheel_scroll.h"

#include "platform/gui/scroll_panel.h"

#include <algorithm>

namespace {
constexpr int WheelStep = 25;  // pixels
}

void ScrollPanelByWheel(gui::ScrollPanel* panel, int wheel)
{
    const int y = panel->ScrollY();
    // The panel itself stops at the end of what it can scroll.
    panel->ScrollTo(0, wheel < 0 ? y + WheelStep : std::max(0, y - WheelStep));
}
