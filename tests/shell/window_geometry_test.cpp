// Where the gadgets go when the window changes its size, by their edge locks.
#include "window_fixture.h"

#include "shell/page_switch.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The name appears in failure messages and is also checked against the widget's object name.
struct Place {
    const char* name;
    const gui::Gadget* gadget;
    QRect rect;
};

void ExpectPlaces(std::initializer_list<Place> places)
{
    for (const Place& p : places) {
        EXPECT_EQ(p.gadget->Rect(), p.rect) << p.name;
        // This catches an entry whose label does not match the gadget it lists.
        EXPECT_EQ(p.gadget->Widget()->objectName(), p.name);
    }
}

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltWindow(); }
};

// Left-and-right-locked gadgets grow with the width: the genre combo is 474 wide here and 152 at
// 278, a difference of 322, which is 600 minus 278. The canvas is centred, with x = (600 - 274) /
// 2 = 163.
TEST_F(WindowGeometry, AWindowOf600By231PlacesEveryPageByItsLocks)
{
    SetWindowShape(QRect(100, 300, 600, 231));
    ExpectPlaces({
        {"StationListPage", StationListPage, QRect(0, 0, 600, 231)},
        {"StationListBox", StationListBox, QRect(-1, -1, 602, 200)},
        {"GenreFilterCombo", GenreFilterCombo, QRect(33, 201, 474, 28)},
        {"NowPlayingButton", NowPlayingButton, QRect(2, 200, 30, 30)},
        {"ListModeButton", ListModeButton, QRect(508, 200, 30, 30)},
        {"OptionsButton", OptionsButton, QRect(538, 200, 30, 30)},
        {"AboutButton", AboutButton, QRect(568, 200, 30, 30)},
        {"TitleLabel", TitleLabel, QRect(0, 3, 600, 16)},
        {"StatusLabel", StatusLabel, QRect(0, 19, 600, 16)},
        // Free left and right: the canvas and the control strip stay centred.
        {"SpectrumCanvas", SpectrumCanvas, QRect(163, 35, 274, 87)},
        {"ControlStrip", ControlStrip, QRect(226, 200, 135, 30)},
        {"ServerListPane", PlayerPanes[0], QRect(0, 119, 600, 77)},
        {"RecordLogBox", RecordLogBox, QRect(-1, 3, 602, 74)},
        {"ConnectDot1", ConnectDot1, QRect(13, 210, 16, 16)},
        {"ConnectDot4", ConnectDot4, QRect(136, 210, 16, 16)},
        {"MeterPanel", MeterPanel, QRect(536, 210, 23, 15)},
        {"VolumeTrack", VolumeTrack, QRect(2, 200, 55, 30)},
        {"PlayerBackButton", PlayerBackButton, QRect(568, 200, 30, 30)},
        {"ConnectCancelButton", ConnectCancelButton, QRect(568, 200, 30, 30)},
        {"WaitLabel", WaitLabel, QRect(161, 3, 278, 16)},
        {"OptionsScrollPanel", OptionsScrollPanel, QRect(0, 0, 600, 198)},
        {"NewStationButton", NewStationButton, QRect(2, 200, 30, 30)},
        {"UpdateHeader", UpdateHeader, QRect(0, 0, 600, 22)},
        {"UpdateDetailLabel", UpdateDetailLabel, QRect(204, 25, 70, 16)},
        {"UpdateProgressBar", UpdateProgressBar, QRect(2, 41, 594, 16)},
        {"UpdateTreeView", UpdateTreeView, QRect(-1, 24, 604, 175)},
        {"AboutHeader", AboutHeader, QRect(0, 0, 600, 76)},
        {"AboutLogoIcon", AboutLogoIcon, QRect(560, 4, 32, 32)},
        {"AboutFreewareLabel", AboutFreewareLabel, QRect(2, 83, 594, 16)},
        {"DatabaseUpdateButton", DatabaseUpdateButton, QRect(2, 200, 30, 30)},
        {"CreditsScrollPanel", CreditsScrollPanel, QRect(0, 0, 600, 199)},
        {"EditorScrollPanel", EditorScrollPanel, QRect(0, 22, 600, 176)},
        {"EditorSaveButton", EditorSaveButton, QRect(538, 200, 30, 30)},
        {"ProxyHeader", ProxyHeader, QRect(0, 0, 600, 22)},
        {"ProxyUserField", ProxyUserField, QRect(3, 25, 223, 22)},
        {"ProxyBackButton", ProxyBackButton, QRect(568, 200, 30, 30)},
    });
    // Gadgets on a scroll panel's client stay: the options' client never resizes.
    EXPECT_EQ(LanguageCombo->Rect(), QRect(3, 3, 180, 28));
    // These rectangles are the same as at the default width.
    EXPECT_EQ(SaveLastStationCheckBox->Rect(), QRect(3, 500, 16, 16));
}

// At 231 high the player's second pane, the song history, sits at y 119 with 77 rows of height.
TEST_F(WindowGeometry, TheTallWindowGivesThePlayerItsLowerPane)
{
    SetWindowShape(QRect(100, 300, 278, 231));
    ExpectPlaces({
        {"SongHistoryPane", PlayerPanes[1], QRect(0, 119, 278, 77)},
        {"SongHistoryBox", SongHistoryBox, QRect(-1, 3, 280, 74)},
        {"ControlStrip", ControlStrip, QRect(69, 200, 135, 30)},
        {"VolumeTrack", VolumeTrack, QRect(2, 200, 55, 30)},
        {"PlayerBackButton", PlayerBackButton, QRect(246, 200, 30, 30)},
        {"MeterPanel", MeterPanel, QRect(214, 210, 23, 15)},
        {"ConnectDot2", ConnectDot2, QRect(21, 210, 16, 16)},
        {"SpectrumCanvas", SpectrumCanvas, QRect(2, 35, 274, 87)},
        {"StationListBox", StationListBox, QRect(-1, -1, 280, 200)},
        {"GenreFilterCombo", GenreFilterCombo, QRect(33, 201, 152, 28)},
        {"AboutButton", AboutButton, QRect(246, 200, 30, 30)},
    });
    // Buttons in the control strip keep their places in it.
    EXPECT_EQ(MuteButton->Rect(), QRect(75, 0, 30, 30));
    // The record button sits at the strip's origin, 15 x 15.
    EXPECT_EQ(RecordButton->Rect(), QRect(0, 0, 15, 15));
}

// At 154 high the panes have zero height. A box inset 3 from the top and locked to the bottom then
// gets 0 - 3 = -3, while in a 77-high pane the same box is 74 high.
TEST_F(WindowGeometry, AtTheNormalHeightTheLowerPanesAreEmpty)
{
    for (gui::Panel* pane : PlayerPanes)
        EXPECT_EQ(pane->Widget()->height(), 0);
    EXPECT_EQ(ServerListBox->Rect(), QRect(-1, 3, 280, -3));
    // The bar keeps 6 pixels less than the window width: 272 here, 594 at 600.
    EXPECT_EQ(UpdateProgressBar->Rect(), QRect(2, 41, 272, 16));
}

struct ExpandCase {
    QRect before;
    QRect after;
};

// Built on WindowGeometry so each case starts from the reset window.
class ExpandWindow : public WindowGeometry, public ::testing::WithParamInterface<ExpandCase> { };

// A 154-high window goes to 278 x 231 and moves up by 77, so its bottom stays put, e.g. 500 + 154
// = 423 + 231. At y 78 the new top is 1; at y 77 it would be 0, and the window keeps its top at 77
// instead. Other heights are left alone.
TEST_P(ExpandWindow, GrowsA154HighWindowKeepingItsBottomWhereThereIsRoom)
{
    SetWindowShape(GetParam().before);
    ExpandMainWindow();
    EXPECT_EQ(MainWindow->ClientGeometry(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ExpandWindow,
    ::testing::Values(ExpandCase{{40, 77, 278, 154}, {40, 77, 278, 231}},
                      ExpandCase{{40, 78, 278, 154}, {40, 1, 278, 231}},
                      ExpandCase{{40, 500, 278, 154}, {40, 423, 278, 231}},
                      ExpandCase{{40, 500, 450, 154}, {40, 423, 278, 231}},   // the width goes back to 278
                      ExpandCase{{40, 500, 278, 231}, {40, 500, 278, 231}},   // already tall
                      ExpandCase{{40, 500, 278, 200}, {40, 500, 278, 200}}),  // resized by the user
    [](const auto& testCase) {
        const QRect& r = testCase.param.before;
        // The name comes from the starting rectangle, e.g. "at_y500_450x154"; the six cases give
        // six different names, as test names must be unique.
        return "at_y" + std::to_string(r.y()) + "_" + std::to_string(r.width()) + "x" + std::to_string(r.height());
    });

}  // namespace
