#pragma once
// The two timers of the whole run. The shell creates them at start-up; they live here,
// below the subsystems, so that a nested wait (the connect wait, a download wait)
// recognises their ticks.
namespace gui {
class Timer;
}

extern gui::Timer* TimerSlow;
extern gui::Timer* TimerFast;
constexpr int TimerSlowPeriodMs = 1000;
constexpr int TimerFastPeriodMs = 33;
