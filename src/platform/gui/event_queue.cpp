#include "platform/gui/event_queue.h"

#include "platform/gui/timers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <deque>
#include <mutex>
#include <vector>

namespace gui {
namespace {

std::mutex queueMutex;
std::deque<Event> queue;
std::vector<EventHook> hooks;

bool TakeQueued(Event& event)
{
    std::lock_guard lock(queueMutex);
    if (queue.empty())
        return false;
    event = std::move(queue.front());
    queue.pop_front();
    return true;
}

void HandOut(const Event& event)
{
    if (event.kind == EventKind::TimerTick)
        Timer::TickTaken(event.source);
    // Copy: a hook may add another hook.
    const auto current = hooks;
    for (const auto& hook : current)
        hook(event);
}

void FlushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void PostEvent(const Event& event)
{
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(event);
    }
    if (auto* app = QCoreApplication::instance()) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
    }
}

void PostEvent(EventKind kind, const void* source, int data)
{
    Event e;
    e.kind = kind;
    e.source = source;
    e.data = data;
    PostEvent(e);
}

Event WaitEvent()
{
    Event event;
    while (!TakeQueued(event)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        FlushDeferredDeletes();
    }
    HandOut(event);
    return event;
}

bool PollEvent(Event& event)
{
    if (!TakeQueued(event)) {
        ProcessPendingSystemMessages();
        if (!TakeQueued(event))
            return false;
    }
    HandOut(event);
    return true;
}

void ProcessPendingSystemMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FlushDeferredDeletes();
}

void AddEventHook(EventHook hook)
{
    hooks.push_back(std::move(hook));
}

int PendingEventCount()
{
    std::lock_guard lock(queueMutex);
    return int(queue.size());
}

bool HasQueuedEvent(EventKind kind)
{
    std::lock_guard lock(queueMutex);
    for (const Event& e : queue)
        if (e.kind == kind)
            return true;
    return false;
}

void ClearEventQueue()
{
    std::deque<Event> dropped;
    {
        std::lock_guard lock(queueMutex);
        dropped.swap(queue);
    }
    // A dropped tick frees its timer to tick again.
    for (const Event& e : dropped)
        if (e.kind == EventKind::TimerTick)
            Timer::TickTaken(e.source);
}

}  // namespace gui
