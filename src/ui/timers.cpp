/*
 * Defines the two timer pointers, each starting null.
 */
#include "ui/timers.h"

gui::Timer* TimerSlow = nullptr;
gui::Timer* TimerFast = nullptr;
