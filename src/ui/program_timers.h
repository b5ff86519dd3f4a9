#pragma once
// The two timers of the whole run. The shell creates them at start-up; they live here,
// below the subsystems, so that a nested wait (the connect wait, a download wait)
// recognises their ticks.
//
// TimerFast ticks only while its ticks are needed: while a frame can be drawn (the
// visualiser says so after every event of the main loop) or while a nested wait that
// counts them holds a FastTicksHold. It starts at once when asked for and sleeps from
// the next time the visualiser says no frame can be drawn with no hold alive.
namespace gui {
class Timer;
}

extern gui::Timer* TimerSlow;
extern gui::Timer* TimerFast;
constexpr int TimerSlowPeriodMs = 1000;
constexpr int TimerFastPeriodMs = 33;

void SetFrameTicksWanted(bool wanted);

class FastTicksHold {
public:
    FastTicksHold();
    ~FastTicksHold();
    FastTicksHold(const FastTicksHold&) = delete;
    FastTicksHold& operator=(const FastTicksHold&) = delete;
};
