// ShowPage and its helpers, and the buttons that only switch pages.
#include "window_fixture.h"

#include "audio/playback.h"
#include "audio/recording.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"
#include "platform/gui/scroll_panel.h"
#include "settings/settings.h"
#include "shell/credits_page.h"
#include "shell/page_switch.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/station_list_page.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The page panels in page-number order; PlayerPage serves pages 1 and 7.
std::vector<gui::Panel*> PagePanels()
{
    // Each panel appears once; PlayerPage is listed a single time, so ShownPanels counts it once
    // for both its pages.
    return {StationListPage, PlayerPage, OptionsPage, UpdatePage, AboutPage, CreditsPage, EditorPage, ProxyPage};
}

// The page must be 0 to 8; the array is indexed with no bounds check.
gui::Panel* PanelOfPage(int page)
{
    gui::Panel* const byNumber[] = {StationListPage, PlayerPage, OptionsPage, UpdatePage, AboutPage,
                                    CreditsPage,     EditorPage, PlayerPage,  ProxyPage};
    return byNumber[page];
}

int ShownPanels()
{
    int shown = 0;
    for (gui::Panel* p : PagePanels())
        shown += p->IsHidden() ? 0 : 1;
    return shown;
}

gui::ListRow NamedRow(const QString& text)
{
    gui::ListRow row;
    row.text = text;
    return row;
}

class PageSwitch : public ::testing::Test {
protected:
    void SetUp() override { UseBuiltWindow(); }
};

class EveryPage : public PageSwitch, public ::testing::WithParamInterface<int> { };

TEST_P(EveryPage, ShowsExactlyItsPanelAndTheWindow)
{
    // Before each switch the window is hidden, so every pass checks that ShowPage shows it again.
    const int page = GetParam();
    // Start from every other page, so that each one is hidden by each switch.
    for (int from = 0; from <= 8; ++from) {
        ShowPage(from);
        MainWindow->Show(false);
        ShowPage(page);
        EXPECT_EQ(ShownPanels(), 1) << "from page " << from << " to " << page;
        EXPECT_FALSE(PanelOfPage(page)->IsHidden()) << "from page " << from << " to " << page;
        EXPECT_FALSE(MainWindow->IsHidden()) << "the common tail shows the window";
    }
}

// Range(0, 9) runs pages 0 to 8, named page_0 to page_8.
INSTANTIATE_TEST_SUITE_P(Pages, EveryPage, ::testing::Range(0, 9),
                         [](const auto& testCase) { return "page_" + std::to_string(testCase.param); });

TEST_F(PageSwitch, NumbersOutsideTheRangeSwitchNoPageButStillShowTheWindow)
{
    ShowPage(PageAbout);
    // Each number is outside 0 to 8: the About page stays the only panel shown, and the window is
    // still shown.
    for (int page : {-1, 9, 100}) {
        MainWindow->Show(false);
        ShowPage(page);
        EXPECT_EQ(ShownPanels(), 1);
        EXPECT_FALSE(AboutPage->IsHidden());
        EXPECT_FALSE(MainWindow->IsHidden());
    }
}

TEST_F(PageSwitch, FirstShowingsLoadTheirPicturesAndRowsOnce)
{
    // The options page is shown twice with another page between, and its pictures must still be
    // loaded only once.
    ShowPage(PageOptions);
    ShowPage(PageStationList);
    ShowPage(PageOptions);
    EXPECT_EQ(OptionsPicturesLoaded, 1);
    ASSERT_EQ(SearchEngineList->RowCount(), 18);
    EXPECT_EQ(SearchEngineList->Row(0).text, "Amazon");
    EXPECT_EQ(SearchEngineList->Row(17).text, "YouTube");
    EXPECT_EQ(SearchEngineList->Row(17).icon, 17);
    EXPECT_FALSE(RecordingsOpenIcon->Picture().isNull());
    EXPECT_FALSE(ProxyOptionIcon->Picture().isNull());

    // The null check runs only while the About page has never been shown, since its pictures stay
    // loaded once they are.
    if (AboutPicturesLoaded == 0) {
        EXPECT_TRUE(AboutLogoIcon->Picture().isNull()) << "before the first showing";
    }
    ShowPage(PageAbout);
    EXPECT_EQ(AboutLogoIcon->Picture().size(), QSize(64, 64));
    EXPECT_EQ(AboutPicturesLoaded, 1);

    ShowPage(PageEditor);
    EXPECT_FALSE(EditorUrlAddIcon->Picture().isNull());
    EXPECT_FALSE(EditorLogoSelectIcon->Picture().isNull());
}

TEST_F(PageSwitch, CreditsRowsAreMadeOnceAndEachShowingStartsAtTheTop)
{
    ShowPage(PageCredits);
    const int rows = CreditsRowCount;
    EXPECT_EQ(rows, 46) << "no MP3 library beside the test program";
    // The 46th row, index 45, stands at 16 * 51 + 2 = 818, and the client is 818 + 16 = 834 high.
    EXPECT_EQ(CreditsLabels[45]->Rect().y(), 16 * 51 + 2) << "the last row, a blank";
    EXPECT_TRUE(CreditsLabels[0]->Widget()->font().bold());
    EXPECT_EQ(CreditsLabels[0]->Text(), " Credits");
    EXPECT_EQ(CreditsScrollPanel->Client()->Rect().height(), 16 * 51 + 2 + 16);

    // Scrolled to 200 and left; showing the page again must keep the same rows and start at the
    // top.
    CreditsScrollPanel->ScrollTo(0, 200);
    ShowPage(PageEditor);  // a file dropped while the credits show
    EXPECT_TRUE(CreditsPage->IsHidden());
    ShowPage(PageCredits);
    EXPECT_EQ(CreditsRowCount, rows);
    EXPECT_EQ(CreditsScrollPanel->ScrollY(), 0);
}

TEST_F(PageSwitch, ConnectingHidesTheControlsAndTheRecordingPane)
{
    // Uses the 278 by 231 shape with the record log pane shown, so that the connecting page has a
    // pane and controls to hide.
    SetWindowShape(QRect(100, 300, 278, 231));
    PlayerPanes[RecordLogPane]->Show(true);
    RecordPaneShown = 1;
    ShowPage(PageConnecting);
    EXPECT_TRUE(PlayerPanes[RecordLogPane]->IsHidden());
    EXPECT_EQ(RecordPaneShown, 0);
    for (gui::Gadget* g : std::initializer_list<gui::Gadget*>{ControlStrip, PlayerBackButton, VolumeTrack, RecordButton,
                                                              PaneToggleButton, PlayerPanes[1]})
        EXPECT_TRUE(g->IsHidden()) << g->Name().toStdString();
    for (gui::Gadget* g : std::initializer_list<gui::Gadget*>{ConnectDot1, ConnectDot4, ConnectCancelButton})
        EXPECT_FALSE(g->IsHidden()) << g->Name().toStdString();

    ShowPage(PagePlayer);
    EXPECT_TRUE(ConnectCancelButton->IsHidden());
    EXPECT_TRUE(ConnectDot1->IsHidden());
    EXPECT_FALSE(PlayerBackButton->IsHidden());
    EXPECT_FALSE(PlayerPanes[SongHistoryPane]->IsHidden()) << "SettingsPaneTab 0: the song history";
    EXPECT_TRUE(PlayerPanes[RecordLogPane]->IsHidden());
    EXPECT_TRUE(PlayerPanes[ServerListPane]->IsHidden());
    // Back on the player, pane tab 0 shows the song history alone, 77 pixels high at this shape.
    EXPECT_EQ(PlayerPanes[SongHistoryPane]->Widget()->height(), 77);
}

TEST_F(PageSwitch, PlayerButtonsShowTheServerListPaneWhenItIsChosen)
{
    // With tab 1, the argument 1 hides the buttons, and any other argument shows them along with
    // the server list pane.
    SettingsPaneTab = 1;
    ShowPlayerButtons(1);
    EXPECT_TRUE(PlayerPanes[ServerListPane]->IsHidden());
    ShowPlayerButtons(0);
    EXPECT_FALSE(PlayerPanes[ServerListPane]->IsHidden());
    EXPECT_FALSE(NextButton->IsHidden());
    ShowPlayerButtons(2);  // anything but 1 shows
    EXPECT_FALSE(StopButton->IsHidden());
    // Tab 0 is restored and the buttons hidden again for later tests.
    SettingsPaneTab = 0;
    ShowPlayerButtons(1);
}

TEST_F(PageSwitch, BackFromThePlayerSelectsThePlayingStationsRow)
{
    StationListBox->Clear();
    // "Beta" is listed twice, at rows 1 and 2, and the selection starts at row 0.
    StationListBox->AddRows({NamedRow("Alpha"), NamedRow("Beta"), NamedRow("Beta")});
    StationListBox->Select(0);
    CurrentStationName = "Beta";
    ShowPage(PagePlayer);
    gui::Event back;
    back.kind = gui::EventKind::GadgetAction;
    back.source = PlayerBackButton;
    // The event is handled directly, without going through the event queue.
    HandleNavigationEvent(back);
    EXPECT_EQ(StationListBox->SelectedRow(), 1) << "the first row of that name";
    EXPECT_FALSE(StationListPage->IsHidden());

    CurrentStationName = "Gamma";  // not listed: the selection stays
    ShowPage(PagePlayer);
    HandleNavigationEvent(back);
    EXPECT_EQ(StationListBox->SelectedRow(), 1);
    CurrentStationName.clear();
    StationListBox->Clear();
}

TEST_F(PageSwitch, NavigationButtonsActOnTheirActionOnly)
{
    ShowPage(PageStationList);
    // A mouse-enter on the options button changes nothing; only its action event switches the
    // page.
    gui::Event e;
    e.source = OptionsButton;
    e.kind = gui::EventKind::MouseEnter;
    HandleNavigationEvent(e);
    EXPECT_FALSE(StationListPage->IsHidden());
    e.kind = gui::EventKind::GadgetAction;
    HandleNavigationEvent(e);
    EXPECT_FALSE(OptionsPage->IsHidden());
    // The kind is still GadgetAction here, and both back buttons lead to the station list.
    for (gui::Gadget* back : std::initializer_list<gui::Gadget*>{OptionsBackButton, AboutBackButton}) {
        ShowPage(PageAbout);
        e.source = back;
        HandleNavigationEvent(e);
        EXPECT_FALSE(StationListPage->IsHidden());
    }
}

TEST_F(PageSwitch, AlwaysOnTopIsOnlyForOneAndKeepsAShownWindowShown)
{
    const QRect shape = MainWindow->ClientGeometry();
    // Only the value 1 turns stay-on-top on; 2 turns it off, and the window stays shown with its
    // geometry unchanged.
    SetAlwaysOnTop(1);
    EXPECT_TRUE(MainWindow->StaysOnTop());
    EXPECT_FALSE(MainWindow->IsHidden());
    EXPECT_EQ(MainWindow->ClientGeometry(), shape);
    SetAlwaysOnTop(2);
    EXPECT_FALSE(MainWindow->StaysOnTop());
    SetAlwaysOnTop(1);
    SetAlwaysOnTop(0);
    EXPECT_FALSE(MainWindow->StaysOnTop());
    EXPECT_FALSE(MainWindow->IsHidden());
}

// The boxes belong to the main window: they open over it, on top as it is.
TEST_F(PageSwitch, BoxesOpenOverTheMainWindowAndStayOnTopWithIt)
{
    // With auto-answer off the box really opens, so the timer can find it.
    gui::SetRequesterAutoAnswer(false);
    // 1 comes first, so the loop ends with stay-on-top off.
    for (int onTop : {1, 0}) {
        SetAlwaysOnTop(onTop);
        QWidget* parent = nullptr;
        bool boxOnTop = false;
        QTimer watch;
        // Every 10 ms, any visible message box has its parent and stay-on-top flag recorded and is
        // then rejected, which makes AskOkCancel return false.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    parent = box->parentWidget();
                    boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    box->reject();
                }
        });
        watch.start(10);
        EXPECT_FALSE(gui::AskOkCancel(QStringLiteral("Delete this station?")));
        EXPECT_EQ(parent, MainWindow->Widget()) << "always on top " << onTop;
        EXPECT_EQ(boxOnTop, onTop == 1);
    }
}

}  // namespace
