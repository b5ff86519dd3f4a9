/*
 * Defines the window's three pointers, which stay null until CreateMainWindow and
 * BuildWindowContent set them.
 */
#include "ui/main_window.h"

gui::Window* MainWindow = nullptr;
gui::Panel* TrayOwnerPanel = nullptr;
gui::Label* WaitLabel = nullptr;
