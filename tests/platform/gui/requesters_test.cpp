// The wait of a message box: a terminate request ends it, and the program's wait hook
// keeps running under it.
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"

#include <QApplication>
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
        // Should a box never end by itself, the test fails instead of hanging. Generous:
        // a loaded machine is slow, but not this slow.
        watchdog.start(60000);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    boxOutwaited = true;
                    box->reject();
                }
        });
    }
    void TearDown() override
    {
        gui::SetRequesterWaitHook(nullptr);
        gui::SetRequesterAutoAnswer(true);
        gui::ClearEventQueue();
    }

    QTimer watchdog;
    bool boxOutwaited = false;
};

TEST_F(RequesterWait, ATerminateRequestClosesTheBoxAsItsNegativeAnswerAndStaysQueued)
{
    // Nothing but the box's own pulse wakes the wait here, so the hook runs by it; on its
    // third run it asks the program to end.
    int hookRuns = 0;
    gui::SetRequesterWaitHook([&hookRuns] {
        if (++hookRuns == 3)
            gui::PostEvent(gui::EventKind::AppTerminate, &terminateSource);
    });
    EXPECT_FALSE(gui::AskOkCancel(QStringLiteral("Delete the station?")));
    EXPECT_FALSE(boxOutwaited) << "the box waited past the terminate request";
    EXPECT_GE(hookRuns, 3);
    ASSERT_TRUE(gui::HasQueuedEvent(gui::EventKind::AppTerminate)) << "the program goes on to end";

    // With the request still queued, a box of the exit sequence closes at once.
    gui::MessageWarning(QStringLiteral("Couldn't write to vlm.ini!"));
    EXPECT_FALSE(boxOutwaited);
    EXPECT_EQ(gui::WaitEvent().kind, gui::EventKind::AppTerminate);
}

}  // namespace
