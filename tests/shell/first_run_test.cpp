// The first-run check in a program folder without "stations", against a real local
// station server: the page it leaves up, with a file opened by the editor start and with
// a click that waited through a stalled download.
#include "window_fixture.h"

#include "library/server_update.h"
#include "library/station_editor.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/timers.h"
#include "platform/io/zip_writer.h"
#include "settings/settings.h"
#include "shell/event_loop.h"
#include "shell/first_run.h"
#include "shell/page_switch.h"
#include "support/station_server.h"
#include "support/temp_program_folder.h"
#include "ui/editor_page.h"
#include "ui/pages.h"
#include "ui/program_timers.h"
#include "ui/update_page.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class FirstRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuiltWindow();
        ASSERT_TRUE(server.Ok());
        SettingsServerUrl = server.BaseUrl();
        SettingsLastUpdateCheck = "2001/01";
        SettingsStartMinimized = 0;
    }
    void TearDown() override
    {
        SettingsServerUrl = savedServer;
        SettingsLastUpdateCheck = savedMonth;
        DownloadToFileLimitMs = savedLimit;
        gui::ClearEventQueue();
    }
    static QStringList ShownPages()
    {
        QStringList shown;
        for (const gui::Panel* page :
             {StationListPage, PlayerPage, OptionsPage, UpdatePage, AboutPage, CreditsPage, EditorPage, ProxyPage})
            if (!page->IsHidden())
                shown << page->Name();
        return shown;
    }

    testsupport::TempProgramFolder folder;
    testsupport::StationServer server;
    const QString savedServer = SettingsServerUrl;
    const QString savedMonth = SettingsLastUpdateCheck;
    const int savedLimit = DownloadToFileLimitMs;
};

TEST_F(FirstRun, APlaylistOfTheCommandLineStaysInTheEditorAfterTheDownload)
{
    ASSERT_TRUE(
        folder.WriteFile("radio.pls", "[playlist]\nNumberOfEntries=1\nTitle1=Radio Eins\nFile1=http://r.example/s\n"));
    OpenEditorFile(folder.Path("radio.pls"));  // the editor start
    ASSERT_EQ(ShownPages(), QStringList{"EditorPage"});
    FirstRunCheck(true);
    EXPECT_EQ(server.RequestsServed(), 1) << "the first run asked for the list";
    EXPECT_TRUE(QFileInfo(folder.Path("stations")).isDir());
    EXPECT_EQ(ShownPages(), QStringList{"EditorPage"});
    EXPECT_EQ(EditorNameField->Text(), "Radio Eins");
}

TEST_F(FirstRun, BackPressedWhileTheListDownloadStallsLeavesOnePageShown)
{
    ASSERT_TRUE(server.WriteFile("vlm_stations.zip", "never sent"));
    server.SetBehaviour({"vlm_stations.zip"}, {});
    DownloadToFileLimitMs = 1500;
    // The click waits in the queue while the download stalls, and comes after the run.
    gui::PostEvent(gui::EventKind::GadgetAction, UpdateBackButton);
    FirstRunCheck(false);
    EXPECT_TRUE(UpdateStatusLabel->Text().endsWith("Server down?!")) << UpdateStatusLabel->Text().toStdString();
    ASSERT_TRUE(gui::HasQueuedEvent(gui::EventKind::GadgetAction)) << "the download took the click";
    gui::Event e;
    while (gui::PollEvent(e))
        DispatchEvent(e);
    EXPECT_EQ(ShownPages(), QStringList{"StationListPage"});
}

// A first-run download cut off by a kill or a power cut leaves its mark beside
// "stations": the next start takes the download up again, and once it has ended the
// mark is gone and later starts ask for nothing.
TEST_F(FirstRun, ADownloadCutOffIsTakenUpAgainAtTheNextStart)
{
    io::ZipWriter station;
    ASSERT_EQ(station.Create(folder.Path("alpha.zip")), io::ZipStatus::Ok);
    ASSERT_EQ(station.Add(u"station_id.txt", "Alpha\r\nhttp://www.\r\n0\r\n1\r\nhttp://a.example/s"),
              io::ZipStatus::Ok);
    ASSERT_EQ(station.Close(), io::ZipStatus::Ok);
    const QByteArray alpha = folder.ReadFile("alpha.zip");
    ASSERT_TRUE(server.WriteFile("stations/alpha.vlm", alpha));
    io::ZipWriter list;
    ASSERT_EQ(list.Create(folder.Path("list.zip")), io::ZipStatus::Ok);
    ASSERT_EQ(list.Add(u"vlm_stations.txt", "alpha=" + QByteArray::number(alpha.size())), io::ZipStatus::Ok);
    ASSERT_EQ(list.Close(), io::ZipStatus::Ok);
    ASSERT_TRUE(server.WriteFile("vlm_stations.zip", folder.ReadFile("list.zip")));
    ASSERT_TRUE(QDir().mkdir(folder.Path("stations")));
    delete TimerFast;  // the downloads step on its ticks
    TimerFast = new gui::Timer(TimerFastPeriodMs);
    ASSERT_TRUE(folder.WriteFile("vlm_first_run.txt", "The first station download has not ended yet.\n"));

    FirstRunCheck(false);
    EXPECT_EQ(server.RequestsServed(), 2) << "the list and the station";
    EXPECT_EQ(folder.ReadFile("stations/alpha.vlm"), alpha);
    EXPECT_FALSE(QFileInfo::exists(folder.Path("vlm_first_run.txt")));
    EXPECT_EQ(ShownPages(), QStringList{"StationListPage"});

    SettingsLastUpdateCheck = "2001/01";
    FirstRunCheck(false);
    EXPECT_EQ(server.RequestsServed(), 2) << "a library whose download ended is not fetched again";
}

}  // namespace
