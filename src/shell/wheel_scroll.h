#pragma once
// The wheel over a scrolling page: 25 pixels a step, never above the top.
namespace gui {
class ScrollPanel;
}

// A negative wheel value (towards the user) scrolls down, any other up; x goes to 0.
void ScrollPanelByWheel(gui::ScrollPanel* panel, int wheel);
