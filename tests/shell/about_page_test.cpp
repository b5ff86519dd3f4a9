// The about page's handlers and the version check against a real local HTTP server:
// the byte rules of the version file, the build numbers, a stalled server.
#include "window_fixture.h"

#include "library/server_update.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/scroll_panel.h"
#include "settings/settings.h"
#include "settings/time_text.h"
#include "shell/about_config.h"
#include "shell/event_dispatch.h"
#include "shell/page_switch.h"
#include "shell/version_check.h"
#include "support/link_catcher.h"
#include "support/station_server.h"
#include "support/temp_program_folder.h"
#include "ui/about_page.h"
#include "ui/pages.h"
#include "ui/station_list_page.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The text followed by lines of "x" up to exactly size bytes.
QByteArray PaddedTo(QByteArray text, int size)
{
    // Adds "x" until one byte is left, then ends on a newline; a text already at or over size
    // comes back unchanged. For example, "ab" with size 5 becomes "abxx\n".
    while (text.size() < size)
        text += text.size() + 1 == size ? "\n" : "x";
    return text;
}

// Each test starts with the built window, no known newer build, the button hidden with an empty
// tooltip, the automatic check on and the last check in a past month, so pressing About downloads
// from the local server.
class AboutHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuiltWindow();
        NewVersionUrl.clear();
        NewVersionButton->Show(false);
        NewVersionButton->SetTooltip(QString());
        SettingsAutoUpdateCheck = 1;
        SettingsLastUpdateCheck = "2001/01";
        // The server must be running before its base URL is put into the setting.
        ASSERT_TRUE(server.Ok());
        SettingsServerUrl = server.BaseUrl();
    }
    void TearDown() override
    {
        NewVersionUrl.clear();
        // Puts back the download limit that the stall tests lower.
        DownloadToFileLimitMs = savedLimit;
    }
    void Serve(const QByteArray& file) { ASSERT_TRUE(server.WriteFile("vlm_win.txt", file)); }
    // Sends the About button's action through the dispatcher, as a click would.
    void PressAbout() { DispatchToHandler(gui::EventKind::GadgetAction, AboutButton); }
    // The check downloads into the program folder under VersionFileName, and a file that was read
    // is deleted, so a file left behind means it was not taken as an answer.
    bool VersionFileLeft() const { return folder.Exists(VersionFileName); }
    QString ThisMonth() const { return FormatNow("%Y/%m"); }

    testsupport::TempProgramFolder folder;
    testsupport::LinkCatcher links;
    testsupport::StationServer server;
    // Taken when the fixture is built, before SetUp or the test can change the limit.
    const int savedLimit = DownloadToFileLimitMs;
};

// read tells whether a file of exactly size bytes is taken as an answer.
struct SizeCase {
    int size;
    bool read;
};

class VersionFileSizes : public AboutHandlers, public ::testing::WithParamInterface<SizeCase> { };

TEST_P(VersionFileSizes, OnlyZeroAnd768BytesAreNoAnswer)
{
    const SizeCase c = GetParam();
    // Size 0 serves an empty file; any other size pads the same three-line answer to exactly that
    // many bytes.
    Serve(c.size == 0 ? QByteArray() : PaddedTo("131\n2.0\nhttp://dl.example/\n", c.size));
    NewVersionButton->Show(false);
    PressAbout();
    EXPECT_FALSE(AboutPage->IsHidden());
    // The month is stored whether or not the answer was taken.
    EXPECT_EQ(SettingsLastUpdateCheck, ThisMonth()) << "the month is stored in every case";
    EXPECT_EQ(VersionFileLeft(), !c.read) << c.size;
    EXPECT_EQ(NewVersionButton->IsHidden(), !c.read) << c.size;
    EXPECT_EQ(NewVersionUrl, c.read ? "http://dl.example/" : "");
}

// The sizes on either side of 768 are read, while 0 and 768 are not.
INSTANTIATE_TEST_SUITE_P(Sizes, VersionFileSizes,
                         ::testing::Values(SizeCase{0, false}, SizeCase{767, true}, SizeCase{768, false},
                                           SizeCase{769, true}));

// One served file and the button state, tooltip text and stored URL it should leave.
struct BuildCase {
    const char* file;
    bool shown;
    const char* tooltip;
    const char* url;
};

class VersionFileBuilds : public AboutHandlers, public ::testing::WithParamInterface<BuildCase> { };

TEST_P(VersionFileBuilds, ANewerBuildShowsTheButtonWithItsVersionText)
{
    const BuildCase c = GetParam();
    Serve(c.file);
    PressAbout();
    EXPECT_EQ(!NewVersionButton->IsHidden(), c.shown) << c.file;
    EXPECT_EQ(NewVersionButton->Tooltip(), c.tooltip) << c.file;
    EXPECT_EQ(NewVersionUrl, c.url) << c.file;
    EXPECT_FALSE(VersionFileLeft()) << "a file that was read is deleted";
}

// CR LF endings and blanks around the URL are dropped; build 130 gives no button while 131 does;
// leading blanks and letters after the digits still read as 135; a line that is no number shows
// nothing; missing lines leave an empty text and URL.
INSTANTIATE_TEST_SUITE_P(
    Builds, VersionFileBuilds,
    ::testing::Values(BuildCase{"131\r\nVelmora 2\r\n https://dl.example/v2 \r\n", true, "Build Velmora 2",
                                "https://dl.example/v2"},
                      BuildCase{"130\nsame\nhttps://dl.example/\n", false, "Build same", "https://dl.example/"},
                      BuildCase{"  135abc\nv\nu\n", true, "Build v", "u"},
                      BuildCase{"none\nv\nhttps://x.example/\n", false, "Build v", "https://x.example/"},
                      BuildCase{"131", true, "Build ", ""}, BuildCase{"131\nonly two", true, "Build only two", ""}));

TEST_F(AboutHandlers, NoAnswerHidesTheButtonAndTheMonthIsStillStored)
{
    // Port 1 refuses the connection, so nothing is downloaded.
    SettingsServerUrl = "http://127.0.0.1:1/";  // refused: nothing is written
    NewVersionButton->Show(true);
    PressAbout();
    EXPECT_TRUE(NewVersionButton->IsHidden());
    EXPECT_FALSE(VersionFileLeft());
    EXPECT_EQ(SettingsLastUpdateCheck, ThisMonth());
}

TEST_F(AboutHandlers, AFileLeftByAnEarlierCheckIsReadWhenTheServerSendsNothing)
{
    // With the server refusing, this file from an earlier check is what gets read.
    ASSERT_TRUE(folder.WriteFile(VersionFileName, "131\nold\nhttps://dl.example/\n"));
    SettingsServerUrl = "http://127.0.0.1:1/";
    PressAbout();
    EXPECT_FALSE(NewVersionButton->IsHidden());
    EXPECT_EQ(NewVersionButton->Tooltip(), "Build old");
}

TEST_F(AboutHandlers, ANotFoundPageIsReadLikeAVersionFileAndShowsNoButton)
{
    // The server's not-found answer is downloaded once and read, but it holds no newer build.
    PressAbout();  // the server has no vlm_win.txt
    EXPECT_EQ(server.RequestsServed(), 1);
    EXPECT_TRUE(NewVersionButton->IsHidden());
    EXPECT_FALSE(VersionFileLeft());
}

TEST_F(AboutHandlers, AServerThatStallsCannotHoldTheAboutButtonBeyondTheDownloadLimit)
{
    Serve("131\nv\nhttps://dl.example/\n");
    // The server stalls on this file, so only DownloadToFileLimitMs ends the download; 10000 ms
    // leaves ample room over the 1500 ms limit.
    server.SetBehaviour({"vlm_win.txt"}, {});
    DownloadToFileLimitMs = 1500;
    QElapsedTimer timer;
    timer.start();
    PressAbout();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(NewVersionButton->IsHidden());
    EXPECT_EQ(SettingsLastUpdateCheck, ThisMonth());
}

// The version file is three short lines: an answer of megabytes is no version file, a
// long line reaches the tooltip cut short, and a huge file left in the folder is read
// only as far as its first lines go.
TEST_F(AboutHandlers, LongVersionFilesAndLinesAreCutShort)
{
    const QByteArray longLine(5000, 'v');
    Serve("131\n" + longLine + "\nhttps://dl.example/\n");
    PressAbout();
    EXPECT_FALSE(NewVersionButton->IsHidden());
    EXPECT_TRUE(NewVersionButton->Tooltip().startsWith("Build vvvv"));
    EXPECT_LT(NewVersionButton->Tooltip().size(), 2000);
    EXPECT_EQ(NewVersionUrl, "https://dl.example/");

    // The state is reset so that the next press runs a fresh check.
    NewVersionUrl.clear();
    SettingsLastUpdateCheck = "2001/01";
    NewVersionButton->SetTooltip(QString());
    // An answer of 8 MiB is dropped: no button, no tooltip, and no file left behind.
    Serve("131\n" + QByteArray(8 * 1024 * 1024, 'v') + "\nhttps://dl.example/\n");
    PressAbout();
    EXPECT_TRUE(NewVersionButton->IsHidden());
    EXPECT_TRUE(NewVersionButton->Tooltip().isEmpty());
    EXPECT_FALSE(VersionFileLeft());

    NewVersionUrl.clear();
    SettingsLastUpdateCheck = "2001/01";
    // With the server refusing, the 60 MiB file already in the folder is read, and only its first
    // lines reach the tooltip.
    SettingsServerUrl = "http://127.0.0.1:1/";
    ASSERT_TRUE(folder.WriteFile(VersionFileName, "131\n" + QByteArray(60 * 1024 * 1024, 'v')));
    PressAbout();
    EXPECT_FALSE(NewVersionButton->IsHidden());
    EXPECT_LT(NewVersionButton->Tooltip().size(), 2000);
    EXPECT_FALSE(VersionFileLeft());
}

TEST_F(AboutHandlers, TheCheckRunsOnlyWhenOnNotThisMonthAndNoNewerBuildIsKnown)
{
    Serve("131\nv\nhttps://dl.example/\n");
    SettingsAutoUpdateCheck = 0;
    PressAbout();
    EXPECT_EQ(SettingsLastUpdateCheck, "2001/01") << "option off: the month is not changed";

    SettingsAutoUpdateCheck = 1;
    SettingsLastUpdateCheck = ThisMonth();
    // The month is current, so this press downloads nothing either; the request count checked
    // below covers all three presses.
    PressAbout();

    SettingsLastUpdateCheck = "2001/01";
    NewVersionUrl = "https://known.example/";
    PressAbout();
    EXPECT_EQ(SettingsLastUpdateCheck, "2001/01");
    EXPECT_EQ(server.RequestsServed(), 0) << "nothing was downloaded";
    EXPECT_FALSE(AboutPage->IsHidden()) << "the page shows in every case";
}

TEST_F(AboutHandlers, NewVersionButtonOpensOnlyWebAddresses)
{
    // None of these addresses is opened.
    for (const char* url : {"file:///etc/passwd", "/usr/bin/xterm", "ftp://x.example/", "javascript:alert(1)"}) {
        NewVersionUrl = url;
        DispatchToHandler(gui::EventKind::GadgetAction, NewVersionButton);
    }
    EXPECT_TRUE(links.opened.isEmpty()) << links.opened.join(' ').toStdString();
    // The blank is escaped to %20 before the link is opened.
    NewVersionUrl = "https://dl.example/new build.html";
    DispatchToHandler(gui::EventKind::GadgetAction, NewVersionButton);
    EXPECT_EQ(links.opened, QStringList({"https://dl.example/new%20build.html"}));
}

TEST_F(AboutHandlers, IconsOpenTheHomepageAndTheSocialPageAndShowTheCredits)
{
    SettingsHomepageUrl = "https://www.velmora.example/";
    // Both icons open their page on a mouse-down, whether the last argument is 2 or 1.
    DispatchToHandler(gui::EventKind::MouseDown, AboutLogoIcon, 2);
    DispatchToHandler(gui::EventKind::MouseDown, AboutSocialIcon, 1);
    EXPECT_EQ(links.opened, QStringList({"https://www.velmora.example/", SocialPageUrl.toString()}));
    SettingsHomepageUrl = "file:///bin/sh";
    DispatchToHandler(gui::EventKind::MouseDown, AboutLogoIcon, 1);
    EXPECT_EQ(links.opened.size(), 2) << "a homepage setting that is not a web address opens nothing";

    DispatchToHandler(gui::EventKind::MouseDown, AboutCreditsIcon, 1);
    EXPECT_FALSE(CreditsPage->IsHidden());
    EXPECT_EQ(CreditsScrollPanel->ScrollY(), 0);
    // A wheel step up at the top stays at 0; a step of -120 scrolls down by 25.
    DispatchToHandler(gui::EventKind::MouseWheel, CreditsScrollPanel, 120);
    EXPECT_EQ(CreditsScrollPanel->ScrollY(), 0);
    DispatchToHandler(gui::EventKind::MouseWheel, CreditsScrollPanel, -120);
    EXPECT_EQ(CreditsScrollPanel->ScrollY(), 25);
    DispatchToHandler(gui::EventKind::GadgetAction, CreditsBackButton);
    EXPECT_FALSE(AboutPage->IsHidden());
}

}  // namespace
