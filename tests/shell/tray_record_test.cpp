// The notification-area icon's record: what reaches the desktop when, the field
// lengths, and clicks as events of the owner gadget.
#include "window_fixture.h"

#include "audio/playback.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "shell/event_loop.h"
#include "shell/tray_record.h"
#include "support/fake_tray_icon.h"
#include "ui/main_window.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using testsupport::Balloon;

// The fake backend writes what reaches the desktop into log, and tips are turned on for every
// test.
class TrayIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuiltWindow();
        SettingsTipsDisabled = 0;
        SetTrayIconBackend(std::make_unique<testsupport::FakeTrayIcon>(log));
    }
    // Unsetting the backend means no later test writes into this fixture's log once it is
    // destroyed.
    void TearDown() override { SetTrayIconBackend(nullptr); }

    // Pending system messages are turned into queued events first, and then every queued event is
    // dispatched in order.
    static void DispatchQueued()
    {
        gui::ProcessPendingSystemMessages();
        gui::Event e;
        while (gui::PollEvent(e))
            DispatchEvent(e);
    }

    testsupport::TrayLog log;
};

TEST_F(TrayIcon, MinimisingHidesIntoTheIconWithoutAnEarlierBalloonAndALeftClickComesBack)
{
    CurrentStationName = "Radio One";
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    // The staged balloon and the removal before minimising show that the record is rebuilt: the
    // balloon from before never reaches the desktop.
    SetTrayBalloon("Tone 1", "Artist 1", TrayBalloonUserIcon);
    RemoveTrayIcon();

    MainWindow->Widget()->showMinimized();
    DispatchQueued();
    EXPECT_TRUE(MainWindow->IsHidden());
    EXPECT_EQ(TrayIconShown, 1);
    EXPECT_EQ(log.tip, "Radio One");
    EXPECT_TRUE(log.balloons.empty()) << "the record was made afresh";

    ASSERT_TRUE(log.click);
    // Button 1 is the left click, which brings the window back and takes the icon away.
    log.click(1);
    DispatchQueued();
    EXPECT_FALSE(MainWindow->IsHidden());
    EXPECT_FALSE(MainWindow->IsMinimized());
    EXPECT_EQ(TrayIconShown, 0);
    EXPECT_FALSE(log.shown);
}

TEST_F(TrayIcon, WithoutANotificationAreaMinimisingLeavesTheWindowOnTheTaskBarAndRestoringIsAClick)
{
    SetTrayIconBackend(nullptr);  // the desktop's own icon; offscreen has no notification area
    MainWindow->Widget()->showMinimized();
    // Several passes let events raised while handling earlier events be handled too, before the
    // queue is checked to be empty.
    for (int pass = 0; pass < 5; ++pass)
        DispatchQueued();
    EXPECT_EQ(gui::PendingEventCount(), 0) << "hiding settles";
    EXPECT_FALSE(MainWindow->IsHidden());
    EXPECT_TRUE(MainWindow->IsMinimized());
    EXPECT_EQ(TrayIconShown, 1);

    MainWindow->Restore();
    DispatchQueued();
    EXPECT_EQ(TrayIconShown, 0) << "restoring the window counts as a left click on the icon";
    EXPECT_FALSE(MainWindow->IsHidden());
    EXPECT_FALSE(MainWindow->IsMinimized());
}

TEST_F(TrayIcon, AddShowsTheIconWithItsTipAndRemoveTakesItAway)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    EXPECT_EQ(TrayIconShown, 1);
    EXPECT_TRUE(log.shown);
    EXPECT_EQ(log.tip, "Radio One");
    RemoveTrayIcon();
    EXPECT_EQ(TrayIconShown, 0);
    EXPECT_FALSE(log.shown);
}

TEST_F(TrayIcon, FieldsKeepTheirLengthsLessOne)
{
    AddTrayIcon(TrayOwnerPanel, QString(200, u't'));
    // The tip field holds 128 units including the terminator, so 200 characters are cut to 127.
    EXPECT_EQ(log.tip, QString(127, u't'));
    SetTrayBalloon(QString(300, u'b'), QString(100, u'h'), TrayBalloonUserIcon);
    // The balloon reaches the desktop only on an update; the 300-character argument is cut to 255
    // and the 100-character one to 63.
    UpdateTrayIcon();
    ASSERT_EQ(log.balloons.size(), 1u);
    EXPECT_EQ(log.balloons[0], (Balloon{QString(63, u'h'), QString(255, u'b'), true}));
}

TEST_F(TrayIcon, AFieldCutDoesNotSplitASurrogatePair)
{
    // The character lies outside the Basic Multilingual Plane, so it takes two UTF-16 units.
    const QString note = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    // 62 + 2 units exceed the 63 that fit in a 64-unit buffer, so the whole pair is dropped rather
    // than split.
    EXPECT_EQ(CopyToWideBuffer(QString(62, u'a') + note, 64), QString(62, u'a'));
    // 61 + 2 = 63 units fit, so the pair is kept.
    EXPECT_EQ(CopyToWideBuffer(QString(61, u'a') + note, 64), QString(61, u'a') + note);
    EXPECT_EQ(CopyToWideBuffer("short", 64), "short");
}

TEST_F(TrayIcon, AnEmptyTipKeepsTheStoredOne)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    RemoveTrayIcon();
    // An empty tip leaves the stored tip in place.
    AddTrayIcon(TrayOwnerPanel, "");
    EXPECT_EQ(log.tip, "Radio One");
}

TEST_F(TrayIcon, TipAndBalloonWhileShownAreStagedUntilTheNextUpdate)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    SetTrayBalloon("Rock", "Radio Two", TrayBalloonUserIcon);
    // While the icon is shown, the tip and the balloon are only staged; the add that would carry
    // them is refused.
    SetTrayTip("Radio Two");
    EXPECT_EQ(log.tip, "Radio One") << "an add for an icon that is there is refused";
    EXPECT_TRUE(log.balloons.empty());
    UpdateTrayIcon();
    EXPECT_EQ(log.tip, "Radio Two");
    EXPECT_EQ(log.balloons, (std::vector<Balloon>{{"Radio Two", "Rock", true}}));
    UpdateTrayIcon();
    EXPECT_EQ(log.balloons.size(), 2u) << "every accepted request shows the staged balloon again";
}

TEST_F(TrayIcon, StagedTextsReachTheDesktopWithTheNextAddAfterARemoval)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    RemoveTrayIcon();
    SetTrayBalloon("Tone 1", "Artist 1", TrayBalloonUserIcon);
    // The update is ignored because no icon is shown, but the staged texts are kept for the next
    // add.
    UpdateTrayIcon();
    EXPECT_TRUE(log.balloons.empty()) << "no change reaches an icon that is not there";
    AddTrayIcon(TrayOwnerPanel, "Artist 1 - Tone 1");
    EXPECT_EQ(log.tip, "Artist 1 - Tone 1");
    EXPECT_EQ(log.balloons, (std::vector<Balloon>{{"Artist 1", "Tone 1", true}}));
}

TEST_F(TrayIcon, DroppingTheRecordForgetsTheBalloonOfAnEarlierSong)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    SetTrayBalloon("Tone 1", "Artist 1", TrayBalloonUserIcon);
    RemoveTrayIcon();
    // Dropping the data clears the staged balloon, so the next add shows none.
    DropTrayIconData();
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    EXPECT_TRUE(log.balloons.empty());
}

TEST_F(TrayIcon, ABalloonStagedWithTipsOnDoesNotShowOnceTheyAreOff)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    SetTrayBalloon("Tone 1", "Artist 1", TrayBalloonUserIcon);
    RemoveTrayIcon();
    SettingsTipsDisabled = 1;
    // With tips off, TrayTipText gives the fixed program name, and the staged balloon is
    // suppressed.
    AddTrayIcon(TrayOwnerPanel, TrayTipText());
    EXPECT_TRUE(log.balloons.empty());
    EXPECT_EQ(log.tip, "Velmora");
}

TEST_F(TrayIcon, RecordCallsWithoutARecordDoNothing)
{
    // Without an add, none of these calls reaches the backend, so the log keeps no show and no
    // tip.
    SetTrayBalloon("a", "b", TrayBalloonUserIcon);
    UpdateTrayIcon();
    RemoveTrayIcon();
    EXPECT_EQ(TrayIconShown, 0);
    EXPECT_EQ(log.shows, 0);
    EXPECT_TRUE(log.tips.empty());
}

TEST_F(TrayIcon, ClicksBecomeMouseDownEventsOfTheOwner)
{
    AddTrayIcon(TrayOwnerPanel, "Radio One");
    ASSERT_TRUE(log.click);
    // The queue is cleared so that the two events polled next can only be the clicks.
    gui::ClearEventQueue();
    log.click(1);
    log.click(2);
    gui::Event left;
    gui::Event right;
    ASSERT_TRUE(gui::PollEvent(left));
    ASSERT_TRUE(gui::PollEvent(right));
    EXPECT_EQ(left.kind, gui::EventKind::MouseDown);
    EXPECT_EQ(left.source, TrayOwnerPanel);
    EXPECT_EQ(left.data, 1);
    EXPECT_EQ(right.data, 2);
}

TEST_F(TrayIcon, TipTextIsTheStationUnlessNoneOrTipsAreOff)
{
    CurrentStationName = "Radio One";
    EXPECT_EQ(TrayTipText(), "Radio One");
    SettingsTipsDisabled = 1;
    EXPECT_EQ(TrayTipText(), "Velmora");
    SettingsTipsDisabled = 0;
    // An empty station name gives the same fixed name as tips being off.
    CurrentStationName.clear();
    EXPECT_EQ(TrayTipText(), "Velmora");
}

}  // namespace
