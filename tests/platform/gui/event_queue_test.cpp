/*
 * Tests the GUI event queue. PostEvent appends events that WaitEvent hands out in posting order; a
 * post from another thread wakes a blocked wait, and a post made inside a Qt handler on the GUI
 * thread must be taken as soon as that handler returns. A gui::Timer posts TimerTick events with
 * itself as the source, with at most one of its ticks waiting in the queue, and starts ticking
 * again once that tick is taken or dropped. Hooks added with AddEventHook see the events that are
 * handed out. The queue is cleared before and after each test so that leftover events and ticks do
 * not reach the next test.
 */
#include "platform/gui/event_queue.h"
#include "platform/gui/timers.h"
#include "support/case_name.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

class EventQueueTest : public ::testing::Test {
protected:
    void SetUp() override { gui::ClearEventQueue(); }
    void TearDown() override { gui::ClearEventQueue(); }
};

// The tags serve only as two distinct addresses to tell event sources apart.
int tagA = 0, tagB = 0;

TEST_F(EventQueueTest, HandsOutEventsInPostingOrder)
{
    gui::PostEvent(gui::EventKind::GadgetAction, &tagA, 1);
    gui::PostEvent(gui::EventKind::MenuAction, &tagB, 2);
    const gui::Event first = gui::WaitEvent();
    const gui::Event second = gui::WaitEvent();
    EXPECT_EQ(first.source, &tagA);
    EXPECT_EQ(first.data, 1);
    EXPECT_EQ(second.kind, gui::EventKind::MenuAction);
    EXPECT_EQ(second.data, 2);
}

TEST_F(EventQueueTest, PostFromAnotherThreadWakesTheWait)
{
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gui::PostEvent(gui::EventKind::AppTerminate, &tagA);
    });
    QElapsedTimer clock;
    clock.start();
    const gui::Event e = gui::WaitEvent();
    poster.join();
    EXPECT_EQ(e.kind, gui::EventKind::AppTerminate);
    // The post comes after 100 ms, so staying under 2000 ms shows that the post itself woke the
    // wait.
    EXPECT_LT(clock.elapsed(), 2000);
}

// How a Qt handler on the GUI thread gets to run while WaitEvent blocks.
enum class QtHandler { TimerTimeout, SocketNotifier, QueuedCall, QueuedCallFromTimer };

struct HandlerCase {
    QtHandler handler;
    const char* name;
};

class GuiThreadPostTest : public EventQueueTest, public ::testing::WithParamInterface<HandlerCase> { };

// A post on the GUI thread wakes nothing; WaitEvent must still take it as soon as the
// handler that made it returns, not when something unrelated wakes the loop (here a
// post from another thread several seconds later).
TEST_P(GuiThreadPostTest, PostFromAQtHandlerIsTakenAtOnce)
{
    QObject context;
    const auto post = [] { gui::PostEvent(gui::EventKind::MenuAction, &tagA, 1); };
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The notifier stays off except in the socket case. Its handler switches it off again before
    // posting, because the byte written to the pipe is never read and would otherwise fire again.
    QSocketNotifier notifier(pipeEnds[0], QSocketNotifier::Read);
    notifier.setEnabled(false);
    QObject::connect(&notifier, &QSocketNotifier::activated, &context, [&] {
        notifier.setEnabled(false);
        post();
    });
    switch (GetParam().handler) {
    case QtHandler::TimerTimeout:
        QTimer::singleShot(50, Qt::PreciseTimer, &context, post);
        break;
    case QtHandler::SocketNotifier:
        notifier.setEnabled(true);
        ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
        break;
    case QtHandler::QueuedCall:
        QMetaObject::invokeMethod(&context, post, Qt::QueuedConnection);
        break;
    case QtHandler::QueuedCallFromTimer:
        // The timer's handler posts nothing itself; it queues a second call that does, so the post
        // comes two hops into Qt's event handling.
        QTimer::singleShot(50, &context, [&] { QMetaObject::invokeMethod(&context, post, Qt::QueuedConnection); });
        break;
    }
    // The post after 5 s gives the second WaitEvent something to return, and it also ends the
    // first wait if the handler's post is never taken.
    std::thread watchdog([] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        gui::PostEvent(gui::EventKind::MenuAction, &tagB, 2);
    });
    QElapsedTimer clock;
    clock.start();
    const gui::Event first = gui::WaitEvent();
    const qint64 firstMs = clock.elapsed();
    const gui::Event second = gui::WaitEvent();
    watchdog.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_EQ(first.source, &tagA);
    // Staying under 2500 ms tells an immediate take apart from being woken by the watchdog at 5 s.
    EXPECT_LT(firstMs, 2500);
    EXPECT_EQ(second.source, &tagB);
}

INSTANTIATE_TEST_SUITE_P(Handlers, GuiThreadPostTest,
                         ::testing::Values(HandlerCase{QtHandler::TimerTimeout, "timer timeout"},
                                           HandlerCase{QtHandler::SocketNotifier, "socket notifier"},
                                           HandlerCase{QtHandler::QueuedCall, "queued call"},
                                           HandlerCase{QtHandler::QueuedCallFromTimer, "queued call from a timer"}),
                         [](const auto& testCase) { return testsupport::CaseName(testCase.param.name); });

TEST_F(EventQueueTest, TimerTicksCoalesceWhileTheLoopIsBlocked)
{
    gui::Timer timer(33);
    // A slow step: a second without taking events. Qt still fires the timer whenever
    // it gets to run, but only one tick may wait in the queue.
    QElapsedTimer clock;
    clock.start();
    // Over one second a 33 ms timer fires about 30 times while Qt's messages are pumped, yet only
    // one tick may end up queued.
    while (clock.elapsed() < 1000)
        gui::ProcessPendingSystemMessages();
    EXPECT_EQ(gui::PendingEventCount(), 1);
    const gui::Event tick = gui::WaitEvent();
    EXPECT_EQ(tick.kind, gui::EventKind::TimerTick);
    EXPECT_EQ(tick.source, &timer);
    // Once taken, the timer ticks again.
    const gui::Event next = gui::WaitEvent();
    EXPECT_EQ(next.source, &timer);
    timer.Stop();
}

TEST_F(EventQueueTest, TimerTicksAgainAfterItsQueuedTickWasDropped)
{
    gui::Timer timer(20);
    // Messages are pumped until the timer's first tick is queued, and that tick is then dropped by
    // the clear. The timer must still post again rather than stay silent.
    while (gui::PendingEventCount() == 0)
        gui::ProcessPendingSystemMessages();
    gui::ClearEventQueue();
    EXPECT_EQ(gui::WaitEvent().source, &timer);
    timer.Stop();
}

TEST_F(EventQueueTest, TimerTicksAtItsRate)
{
    gui::Timer timer(33);
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    while (ticks < 30)
        if (gui::WaitEvent().source == &timer)
            ++ticks;
    timer.Stop();
    // 30 ticks at 33 ms take about 990 ms, so 900 ms is the lower bound and 3000 ms leaves room
    // for a loaded machine.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(EventQueueTest, NestedWaitServesTheEventsItsCallerAsksFor)
{
    gui::Timer fast(10);
    gui::PostEvent(gui::EventKind::GadgetAction, &tagA);
    // The outer handler runs a nested wait of its own until it sees a menu action,
    // taking timer ticks on the way.
    const gui::Event outer = gui::WaitEvent();
    ASSERT_EQ(outer.source, &tagA);
    std::thread poster([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        gui::PostEvent(gui::EventKind::MenuAction, &tagB, 905);
    });
    int ticksInNestedWait = 0;
    for (;;) {
        const gui::Event inner = gui::WaitEvent();
        if (inner.kind == gui::EventKind::TimerTick)
            ++ticksInNestedWait;
        if (inner.kind == gui::EventKind::MenuAction) {
            EXPECT_EQ(inner.data, 905);
            break;
        }
    }
    poster.join();
    fast.Stop();
    // Over the roughly 150 ms wait, a 10 ms timer should deliver well over 3 ticks inside the
    // nested wait.
    EXPECT_GT(ticksInNestedWait, 3);
}

TEST_F(EventQueueTest, HooksSeeEveryEventHandedOut)
{
    // The statics make sure the hook is added only once however often the test body runs. The hook
    // counts only events whose source is tagB, so events from other tests do not count.
    static int seen = 0;
    static bool added = false;
    if (!added) {
        gui::AddEventHook([](const gui::Event& e) {
            if (e.source == &tagB)
                ++seen;
        });
        added = true;
    }
    gui::PostEvent(gui::EventKind::MouseDown, &tagB, 1);
    gui::PostEvent(gui::EventKind::MouseUp, &tagB, 1);
    gui::WaitEvent();
    gui::WaitEvent();
    // Both tagB events were handed out by the two waits, so the hook must have seen both.
    EXPECT_EQ(seen, 2);
}

}  // namespace
