/*
 * Tests edge locks. LockedExtent works out one axis of a gadget: its new position and length, from
 * the place measured earlier (position, length and parent length) and the parent's length now. A
 * gadget locked on both edges grows by the parent's growth, one locked only on the high edge moves
 * by it, and one locked on neither keeps its centre at the same fraction of the parent. Window and
 * Panel apply the rule to nested gadgets on each resize, always from the measured place, so
 * resizing back restores every gadget exactly. SetRectKeepingChildren and a SetRect by the program
 * both re-measure the gadgets.
 */
#include "platform/gui/gadget.h"
#include "platform/gui/panel.h"
#include "platform/gui/window.h"
#include "support/case_name.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// low and high are the two edge locks on one axis. The fields ending in 0 are the measured place,
// parentNow is the parent's new length, and position and length are the expected result.
struct LockCase {
    const char* what;
    bool low, high;
    int position0, length0, parent0, parentNow;
    int position, length;
};

class LockedExtentTable : public ::testing::TestWithParam<LockCase> { };

TEST_P(LockedExtentTable, FollowsTheParentsSize)
{
    const LockCase& c = GetParam();
    const gui::Extent e = gui::LockedExtent(c.low, c.high, c.position0, c.length0, c.parent0, c.parentNow);
    EXPECT_EQ(e.position, c.position) << c.what;
    EXPECT_EQ(e.length, c.length) << c.what;
}

// Growing the parent from 278 to 600 adds 322, so a gadget locked on both edges goes from 280 long
// to 602, and one locked only on the high edge moves from 246 to 568. For a free gadget,
// 600*(2+137)/278 - 137 gives 163, and 600*(69+67)/278 - 67 gives 293 - 67 = 226. A parent
// measured 0 wide leaves a free gadget where it was, and a length of -3 locked against a parent
// measured 0 high grows by 77 to 74.
INSTANTIATE_TEST_SUITE_P(
    Rules, LockedExtentTable,
    ::testing::Values(LockCase{"both locked stretches", true, true, -1, 280, 278, 600, -1, 602},
                      LockCase{"both locked grows a 0-high pane", true, true, 0, 0, 154, 231, 0, 77},
                      LockCase{"left only stays", true, false, 2, 30, 278, 600, 2, 30},
                      LockCase{"right only follows the right edge", false, true, 246, 30, 278, 600, 568, 30},
                      LockCase{"right only, bottom row at 231", false, true, 123, 30, 154, 231, 200, 30},
                      // x = cw * (x0 + w0 / 2) / cw0 - w0 / 2, in integers.
                      LockCase{"free keeps the canvas centred", false, false, 2, 274, 278, 600, 163, 274},
                      LockCase{"free keeps the control strip centred", false, false, 69, 135, 278, 600, 226, 135},
                      LockCase{"free with an unchanged parent stays", false, false, 69, 135, 278, 278, 69, 135},
                      LockCase{"free in a parent measured 0 wide stays", false, false, 5, 10, 0, 300, 5, 10},
                      LockCase{"locks against a parent measured 0 high", true, true, 3, -3, 0, 77, 3, 74}),
    [](const auto& testCase) { return testsupport::CaseName(testCase.param.what); });

gui::Window* MakeWindow()
{
    // The client area is 278 by 154, the parent size the table's numbers start from.
    return new gui::Window("LockWindow", "locks", QRect(50, 50, 278, 154));
}

TEST(EdgeLocks, ChildrenFollowAWindowResizeFromTheirMeasuredPlace)
{
    std::unique_ptr<gui::Window> window(MakeWindow());
    auto* page = new gui::Panel(window.get(), "Page", QRect(0, 0, 278, 154));
    // Judging by the results below, the lock arguments go left, right, top, bottom, so the page is
    // locked on every side and stretches with the client.
    page->SetLocks(true, true, true, true);
    auto* right = new gui::Panel(page, "Right", QRect(246, 123, 30, 30));
    right->SetLocks(false, true, false, true);
    auto* unlocked = new gui::Panel(page, "Unlocked", QRect(69, 0, 135, 30));  // all four free

    window->SetClientGeometry(QRect(50, 50, 600, 231));
    EXPECT_EQ(page->Rect(), QRect(0, 0, 600, 231));
    // The right panel, locked right and bottom, moves from 246,123 by 322 and 77 to 568,200, and
    // its widget gets the same geometry.
    EXPECT_EQ(right->Rect(), QRect(568, 200, 30, 30));
    EXPECT_EQ(right->Widget()->geometry(), QRect(568, 200, 30, 30));
    EXPECT_EQ(unlocked->Rect().x(), 226);

    // Back at the first size every gadget is exactly where it was: no drift.
    window->SetClientGeometry(QRect(50, 50, 278, 154));
    EXPECT_EQ(right->Rect(), QRect(246, 123, 30, 30));
    EXPECT_EQ(unlocked->Rect(), QRect(69, 0, 135, 30));
}

TEST(EdgeLocks, NegativeLogicalSizesKeepTheirValueButNotTheWidgets)
{
    std::unique_ptr<gui::Window> window(MakeWindow());
    auto* pane = new gui::Panel(window.get(), "Pane", QRect(0, 119, 278, 0));
    pane->SetLocks(true, true, true, true);
    auto* list = new gui::Panel(pane, "PaneList", QRect(-1, 3, 280, -3));
    list->SetLocks(true, true, true, true);
    EXPECT_EQ(list->Rect(), QRect(-1, 3, 280, -3));
    // The logical rectangle keeps its height of -3, while the widget's height is 0.
    EXPECT_EQ(list->Widget()->height(), 0);

    window->SetClientGeometry(QRect(50, 50, 278, 231));
    // The pane was measured 0 high, so it takes the growth of 77. The list, locked on all sides
    // inside it, gets -3 + 77 = 74, and from then on its widget height matches.
    EXPECT_EQ(pane->Rect(), QRect(0, 119, 278, 77));
    EXPECT_EQ(list->Rect(), QRect(-1, 3, 280, 74));
    EXPECT_EQ(list->Widget()->geometry(), QRect(-1, 3, 280, 74));
}

TEST(EdgeLocks, GrowingWithoutReflowKeepsTheChildrenAndMeasuresThemAfresh)
{
    std::unique_ptr<gui::Window> window(MakeWindow());
    auto* client = new gui::Panel(window.get(), "Client", QRect(0, 0, 278, 121));
    auto* box = new gui::Panel(client, "Box", QRect(3, 500, 16, 16));
    box->SetLocks(false, false, true, true);

    // Fitting the client from 121 to 666 high must leave the box, locked top and bottom, at 16
    // high, and it becomes the new measured size.
    client->SetRectKeepingChildren(QRect(0, 0, 258, 666));
    EXPECT_EQ(box->Rect(), QRect(3, 500, 16, 16)) << "a fit must not stretch a top+bottom locked gadget";

    // A real resize afterwards is measured from the fitted size.
    client->SetRect(QRect(0, 0, 258, 676));
    // Growing from the fitted 666 to 676 adds 10, so the box goes from 16 to 26 high.
    EXPECT_EQ(box->Rect(), QRect(3, 500, 16, 26));
}

TEST(EdgeLocks, ProgramPlacedGadgetsAreMeasuredFromTheirNewPlace)
{
    std::unique_ptr<gui::Window> window(MakeWindow());
    auto* knob = new gui::Panel(window.get(), "Knob", QRect(0, 4, 5, 22));
    knob->SetLocks(true, false, true, false);
    // The program moves the knob to x 37. Because it is locked left and top, it stays there after
    // the window resize, measured from its new place.
    knob->SetRect(QRect(37, 4, 5, 22));
    window->SetClientGeometry(QRect(50, 50, 400, 200));
    EXPECT_EQ(knob->Rect(), QRect(37, 4, 5, 22));
}

}  // namespace
