#include "ui/program_timers.h"

gui::Timer* TimerSlow = nullptr;
gui::Timer* TimerFast = nullptr;
