#include "ui/program_timers.h"

#include "platform/gui/timers.h"

gui::Timer* TimerSlow = nullptr;
gui::Timer* TimerFast = nullptr;

namespace {

int fastTickHolds = 0;

void WakeFastTimer()
{
    if (TimerFast && !TimerFast->IsRunning())
        TimerFast->Start();
}

}  // namespace

void SetFrameTicksWanted(bool wanted)
{
    if (wanted || fastTickHolds > 0)
        WakeFastTimer();
    else if (TimerFast && TimerFast->IsRunning())
        TimerFast->Stop();
}

FastTicksHold::FastTicksHold()
{
    ++fastTickHolds;
    WakeFastTimer();
}

// The timer is left running: the visualiser puts it to sleep when the main loop takes
// over again, so a frame that follows the wait keeps the ticks' rhythm.
FastTicksHold::~FastTicksHold()
{
    --fastTickHolds;
}
