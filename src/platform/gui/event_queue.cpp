#include "platform/gui/event_queue.h"

#include "platform/gui/timers.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <vector>

namespace gui {
namespace {

std::mutex queueMutex;
std::deque<Event> queue;
std::vector<EventHook> hooks;

// A post made on the GUI thread needs no wake-up: it comes from our own code between
// waits, or from a handler that Qt runs inside processEvents, and every wait looks at
// the queue as soon as processEvents returns. GLib's dispatcher returns after any
// iteration that dispatched something; the UNIX dispatcher (QT_NO_GLIB) delivers Qt's
// posted events before it decides to block, so a post made there is still unseen when
// it is about to block: that one, and only that one, gets a wake-up.
std::atomic<bool> unseenGuiPost{false};

bool OnGuiThread()
{
    const auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void WakeBeforeBlockingOnUnseenPost(QAbstractEventDispatcher* dispatcher)
{
    static QPointer<QAbstractEventDispatcher> watched;
    if (watched == dispatcher)
        return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [dispatcher] {
        if (unseenGuiPost.exchange(false))
            dispatcher->wakeUp();
    });
}

// Called with the queue locked: whoever looks now sees every post made so far.
void MarkQueueSeen()
{
    if (OnGuiThread())
        unseenGuiPost.store(false);
}

bool TakeQueued(Event& event)
{
    std::lock_guard lock(queueMutex);
    MarkQueueSeen();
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
    auto* app = QCoreApplication::instance();
    auto* dispatcher = app ? QAbstractEventDispatcher::instance(app->thread()) : nullptr;
    if (!dispatcher)
        return;
    if (QThread::currentThread() != app->thread()) {
        dispatcher->wakeUp();
        return;
    }
    unseenGuiPost.store(true);
    WakeBeforeBlockingOnUnseenPost(dispatcher);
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
    MarkQueueSeen();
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
