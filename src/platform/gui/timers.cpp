/*
 * Each Timer runs a precise QTimer and posts at most one pending tick. A registry of live timers
 * lets the queue clear a pending flag through an address without touching a destroyed timer.
 */
#include "platform/gui/timers.h"

#include "platform/gui/event_queue.h"

#include <QTimer>
#include <set>

namespace gui {
namespace {
// Holds every constructed, not yet destroyed Timer; TickTaken only reaches timers found here.
std::set<Timer*> liveTimers;
}

Timer::Timer(int everyMs)
    : periodMs(everyMs)
    , timer(new QTimer(this))
{
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, &Timer::Expired);
    timer->start(periodMs);
    liveTimers.insert(this);
}

Timer::~Timer()
{
    liveTimers.erase(this);
}

void Timer::Stop()
{
    timer->stop();
}

void Timer::Start()
{
    if (!timer->isActive())
        timer->start(periodMs);
}

bool Timer::IsRunning() const
{
    return timer->isActive();
}

void Timer::Expired()
{
    // Expiries are dropped while a tick is still queued; TickTaken re-allows them.
    if (tickPending)
        return;
    tickPending = true;
    PostEvent(EventKind::TimerTick, this);
}

void Timer::TickTaken(const void* source)
{
    for (Timer* t : liveTimers)
        if (t == source)
            t->tickPending = false;
}

}  // namespace gui
