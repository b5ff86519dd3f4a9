#include "ui/main_window.h"

gui::Window* MainWindow = nullptr;
