#pragma once
// The whole main window, built once per test process as start-up builds it: the shell's
// requests installed, the toolkit's look, the built-in files registered, English texts
// loaded, every page and gadget made, the English texts put on.
#include <functional>

// Builds the window on the first call of the process, later calls do nothing.
// afterBuild runs once, between the build and the texts.
void BuildMainWindowOnce(const std::function<void()>& afterBuild = {});
