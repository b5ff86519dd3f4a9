#pragma once
// The program's own event queue over Qt.
//
// Guarantees: events are handed out in the order they were posted; PostEvent may be
// called from any thread; WaitEvent runs only on the GUI thread and may be called
// again from inside a handler (nested waits). Timer ticks coalesce in the timers
// themselves: at most one tick of a timer is ever queued.
#include <QString>
#include <functional>

namespace gui {

enum class EventKind {
    None,
    AppSuspend,    // a window of the program lost activation (minimised)
    AppTerminate,  // the system or the session asks the program to end
    TimerTick,     // source = the timer
    MouseDown,     // data = button: 1 left, 2 right
    MouseUp,
    MouseMove,
    MouseWheel,  // data = wheel steps, positive away from the user
    MouseEnter,
    MouseLeave,
    GadgetAction,  // button press, check-box change, row activated, text changed, combo choice
    GadgetSelect,  // row or node selected
    GadgetMenu,    // context-menu request on a list
    WindowSize,
    WindowClose,
    WindowAccept,  // a file dropped on the window; extra = its path
    MenuAction,    // data = the tag of the chosen item
};

struct Event {
    EventKind kind = EventKind::None;
    const void* source = nullptr;
    int data = 0;
    int x = 0;
    int y = 0;
    QString extra;
};

// Thread-safe. A post from another thread wakes a GUI thread that waits; a post on the
// GUI thread itself costs no wake-up (the next look at the queue sees it).
void PostEvent(const Event& event);
void PostEvent(EventKind kind, const void* source, int data = 0);

// Blocks until an event is queued and returns it, after it has passed the hook chain.
Event WaitEvent();

// Like WaitEvent but returns false at once when nothing is queued after one pass of Qt.
bool PollEvent(Event& event);

// Lets Qt handle what is pending (paint, input, posted Qt events) once, without waiting.
void ProcessPendingSystemMessages();

// Hooks see every event handed out by WaitEvent/PollEvent, in the order they were added.
using EventHook = std::function<void(const Event&)>;
void AddEventHook(EventHook hook);

// Number of queued events (for tests and diagnostics).
int PendingEventCount();
// Whether an event of that kind is queued; it stays queued.
bool HasQueuedEvent(EventKind kind);

// Drops every queued event (tests).
void ClearEventQueue();

}  // namespace gui
