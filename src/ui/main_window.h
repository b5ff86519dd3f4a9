#pragma once
// The one top-level window and the gadgets that belong to the window itself.
#include "platform/gui/label.h"
#include "platform/gui/panel.h"
#include "platform/gui/window.h"

extern gui::Window* MainWindow;
// The invisible owner of the notification-area icon (0 x 0, never shows anything).
extern gui::Panel* TrayOwnerPanel;
// The bold, centred line shown during long operations.
extern gui::Label* WaitLabel;
