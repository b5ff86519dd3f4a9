// The main window's always-on-top state changes on the native window that is there:
// under a window manager on a real X server, the manager's "above" state follows each
// change and the window is neither destroyed nor made anew (which makes it flicker).
// (Offscreen keeps its window id either way.)
#include "platform/gui/window.h"
#include "under_window_manager.h"

#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using wmtest::WaitFor;

TEST(WindowStaysOnTop, ASetBeforeTheWindowIsShownHoldsWhenItShows)
{
    gui::Window window("OnTopHidden", "On top", QRect(120, 140, 278, 154));
    window.SetStaysOnTop(true);
    window.Show(true);
    ASSERT_TRUE(WaitFor([&] { return window.Widget()->windowHandle() != nullptr; }));
    EXPECT_TRUE(window.StaysOnTop());
    EXPECT_TRUE(window.Widget()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(WindowStaysOnTop, UnderAWindowManagerTheAboveStateFollowsEachChange)
{
    if (!wmtest::InChildUnderWindowManager("WindowStaysOnTop.UnderAWindowManagerTheAboveStateFollowsEachChange"))
        return;
    gui::Window window("OnTopManaged", "On top", QRect(120, 140, 278, 154));
    window.Show(true);
    ASSERT_TRUE(
        WaitFor([&] { return window.Widget()->windowHandle() && window.Widget()->windowHandle()->isExposed(); }));
    const WId id = window.Widget()->winId();
    const wmtest::ManagerView wm;
    ASSERT_FALSE(wm.Above(xcb_window_t(id)));
    for (bool on : {true, false, true}) {
        window.SetStaysOnTop(on);
        EXPECT_TRUE(WaitFor([&] { return wm.Above(xcb_window_t(id)) == on; })) << "above " << on;
        EXPECT_EQ(window.Widget()->winId(), id) << "the native window was made anew";
    }
}

}  // namespace
