#pragma once
// The main window's own events: size, accept (a dropped file) and close.
namespace gui {
struct Event;
}

void HandleMainWindowEvent(const gui::Event& event);
