#pragma once
// The one top-level window and the gadgets that belong to the window itself.
#include "platform/gui/window.h"

extern gui::Window* MainWindow;
