// The wait of a message box: a terminate request ends it, and the program's wait hook
// keeps running under it.
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

int terminateSource = 0;

class RequesterWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui::ClearEventQueue();
        gui::SetRequesterAutoAnswer(false);
        // Should the box never end by itself, the test fails instead of hanging.
        QTimer::singleShot(10000, qApp, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    box->reject();
        });
    }
    void TearDown() override
    {
        gui::SetRequesterWaitHook(nullptr);
        gui::SetRequesterAutoAnswer(true);
        gui::ClearEventQueue();
    }
};

TEST_F(RequesterWait, ATerminateRequestClosesTheBoxAsItsNegativeAnswerAndStaysQueued)
{
    int hookRuns = 0;
    gui::SetRequesterWaitHook([&hookRuns] { ++hookRuns; });
    QTimer::singleShot(600, qApp, [] { gui::PostEvent(gui::EventKind::AppTerminate, &terminateSource); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(gui::AskOkCancel(QStringLiteral("Delete the station?")));
    EXPECT_LT(clock.elapsed(), 5000) << "the box waited past the terminate request";
    // Nothing but the box's own pulse wakes the wait here, so the hook runs by it.
    EXPECT_GE(hookRuns, 3);
    ASSERT_TRUE(gui::HasQueuedEvent(gui::EventKind::AppTerminate)) << "the program goes on to end";

    // With the request still queued, a box of the exit sequence closes at once.
    clock.restart();
    gui::MessageWarning(QStringLiteral("Couldn't write to vlm.ini!"));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(gui::WaitEvent().kind, gui::EventKind::AppTerminate);
}

}  // namespace
