// The lower pane of the player page: the toggle between song history and server
// list, and the context menus' copies.
#include "now_playing_fixture.h"

#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "platform/desktop/clipboard.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "support/case_name.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/player_page.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

class PlayerPane : public ::testing::Test {
protected:
    void SetUp() override { nowplayingtest::UsePlayerWithScriptedStream(); }
    void TearDown() override { SetNowPlayingStream(nullptr); }

    static void Fill(gui::ListBox* box, const QStringList& rows)
    {
        box->Clear();
        for (const QString& text : rows)
            box->AddRow({text, 0, -1, QString(), QString()});
    }
    static void RightClick(gui::ListBox* box)
    {
        gui::Event e;
        e.kind = gui::EventKind::GadgetMenu;
        e.source = box;
        HandleNowPlayingEvent(e);
    }
    static void PressToggle()
    {
        gui::Event e;
        e.kind = gui::EventKind::GadgetAction;
        e.source = PaneToggleButton;
        HandleNowPlayingEvent(e);
    }
};

TEST_F(PlayerPane, ToggleSwitchesBetweenHistoryAndServerListAndBack)
{
    ShowPlayerButtons(0);
    PressToggle();
    EXPECT_EQ(SettingsPaneTab, 1);
    EXPECT_FALSE(PlayerPanes[ServerListPane]->IsHidden());
    EXPECT_TRUE(PlayerPanes[SongHistoryPane]->IsHidden());
    EXPECT_EQ(PaneToggleButton->Tooltip(), "Song History");

    TitleLabel->SetText("Artist 1");
    StatusCycle = 6;
    PressToggle();
    EXPECT_EQ(SettingsPaneTab, 0);
    EXPECT_TRUE(PlayerPanes[ServerListPane]->IsHidden());
    EXPECT_FALSE(PlayerPanes[SongHistoryPane]->IsHidden());
    EXPECT_EQ(PaneToggleButton->Tooltip(), "Server URL");
    EXPECT_EQ(TitleLabel->Text(), "Radio One") << "the labels go back to the station";
    EXPECT_EQ(StatusLabel->Text(), "Rock - 128 kb/s");
    EXPECT_EQ(ShownTitle, "Radio One");
    EXPECT_EQ(StatusCycle, 0);
}

TEST_F(PlayerPane, ToggleLeavesTheRecordingLogAndGrowsAShortWindow)
{
    MainWindow->SetClientGeometry(QRect(100, 300, MainWindowWidth, MainWindowHeight));
    RecordPaneShown = 1;
    PlayerPanes[RecordLogPane]->Show(true);
    PressToggle();
    EXPECT_EQ(RecordPaneShown, 0);
    EXPECT_TRUE(PlayerPanes[RecordLogPane]->IsHidden());
    EXPECT_EQ(MainWindow->ClientGeometry().height(), ExpandedWindowHeight);
}

TEST_F(PlayerPane, RightClickCopiesTheSelectedRowOrTheFirstWithACarriageReturn)
{
    Fill(SongHistoryBox, {"Artist 2 - Tone 2", "Artist 1 - Tone 1"});
    SongHistoryBox->Select(-1);
    RightClick(SongHistoryBox);
    EXPECT_EQ(desktop::ClipboardText(), "Artist 2 - Tone 2\r");
    SongHistoryBox->Select(1);
    RightClick(SongHistoryBox);
    EXPECT_EQ(desktop::ClipboardText(), "Artist 1 - Tone 1\r");

    Fill(ServerListBox, {"http://one.example/a", "http://two.example/b"});
    ServerListBox->Select(1);
    RightClick(ServerListBox);
    EXPECT_EQ(desktop::ClipboardText(), "http://two.example/b\r");
    ServerListMenu->Widget()->close();
}

TEST_F(PlayerPane, RightClickOnAnEmptyListCopiesNothing)
{
    desktop::CopyToClipboard("before");
    SongHistoryBox->Clear();
    RightClick(SongHistoryBox);
    EXPECT_EQ(desktop::ClipboardText(), "before");
}

struct HostCase {
    const char* url;
    const char* host;
};

class UrlHost : public ::testing::TestWithParam<HostCase> { };

TEST_P(UrlHost, IsTheTextBetweenTheSchemeAndThePathOrQuery)
{
    EXPECT_EQ(GetUrlHost(GetParam().url), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlHost,
                         ::testing::Values(HostCase{"http://radio.example:8000/live/stream?x=1", "radio.example:8000"},
                                           HostCase{"radio.example/path?q", "radio.example"},
                                           HostCase{"radio.example?q/p", "radio.example"},
                                           HostCase{"http://radio.example?x=1", "radio.example"},
                                           HostCase{"https://radio.example", "radio.example"},
                                           HostCase{"http://a.example://b.example/c", "a.example"},
                                           HostCase{"http://", ""}, HostCase{"", ""}),
                         [](const auto& testCase) { return testsupport::CaseName(testCase.param.url); });

}  // namespace
