#pragma once
// The real program's main window on a virtual X display: where it is, and clicks on it.
#include "support/xvfb_display.h"

#include <QtGlobal>

namespace e2e {

// The visible window titled " Velmora" (its client area: no window manager runs there);
// x -1 when there is none.
struct MainWindowPlace {
    int x = -1, y = -1, height = 0;
};
MainWindowPlace FindMainWindow(const testsupport::XvfbDisplay& display);

// Moves the pointer to (x, y) of the screen and clicks that button there (1 left, 3 right).
void ClickAt(const testsupport::XvfbDisplay& display, int x, int y, int button = 1);

// True once a popup (a menu, a combo's list) of the program with that process id shows
// beside its main window.
bool WaitForPopup(const testsupport::XvfbDisplay& display, qint64 pid);

}  // namespace e2e
