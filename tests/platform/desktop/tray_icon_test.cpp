// The desktop icon where there is no notification area (offscreen): the window stands
// in for it, minimised, and restoring the window counts as a left click. And the
// texts that go out as tips and notifications.
#include "platform/desktop/tray_icon.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class NoTrayArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            GTEST_SKIP() << "this desktop has a notification area";
        window.resize(200, 100);
        icon = desktop::MakeSystemTrayIcon(QImage(16, 16, QImage::Format_ARGB32), &window);
        icon->SetClickHandler([this](int button) { clicks.push_back(button); });
    }
    // Pending events are run once so that window-state changes made by Show, Hide or
    // setWindowState reach the icon before the checks read them.
    static void Settle() { QApplication::processEvents(); }

    QWidget window;
    std::unique_ptr<desktop::ITrayIcon> icon;
    std::vector<int> clicks;
};

TEST_F(NoTrayArea, ShowingTheIconShowsAHiddenWindowMinimised)
{
    icon->Show();
    Settle();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(NoTrayArea, AWindowTheUserMinimisedAndTheProgramHidComesBackMinimised)
{
    window.showMinimized();
    // The window is minimised and then hidden, so Show has to bring it back minimised rather than
    // in its normal state.
    window.hide();
    icon->Show();
    Settle();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
}

TEST_F(NoTrayArea, RestoringTheStandInWindowIsALeftClickOnce)
{
    icon->Show();
    Settle();
    // Clearing only the minimised bit is how the user restoring the window is simulated; it must
    // record exactly one click, button 1.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    Settle();
    EXPECT_EQ(clicks, std::vector<int>{1});
    // After Hide, the same minimise and restore must add nothing, so the recorded clicks stay {1}.
    icon->Hide();
    window.showMinimized();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    Settle();
    EXPECT_EQ(clicks, std::vector<int>{1}) << "after Hide the window is only a window";
}

TEST(TrayTexts, NotificationBodiesAreEscaped)
{
    EXPECT_EQ(desktop::PlainBalloonText("<b>Rock</b> & Roll"), "&lt;b&gt;Rock&lt;/b&gt; &amp; Roll");
    EXPECT_EQ(desktop::PlainBalloonText("Plain"), "Plain");
}

TEST(TrayTexts, TipsThatLookLikeMarkupAreEscapedInsideAPlainParagraph)
{
    // A tip with no tag is left alone, even its ampersand, while a notification body escapes the
    // ampersand too.
    EXPECT_EQ(desktop::PlainTrayTip("Rock & Roll"), "Rock & Roll");
    const QString tip = desktop::PlainTrayTip("<b>Rock</b>");
    // Only the escaped text and the absence of a raw tag are checked, because the exact form of
    // the wrapping paragraph is left open.
    EXPECT_TRUE(tip.contains("&lt;b&gt;Rock&lt;/b&gt;")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>"));
}

}  // namespace
