#include "library/server_update.h"
#include "support/server_process.h"
#include "support/station_server.h"
#include "support/temp_program_folder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class DownloadToFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Ok());
        folder.WriteFile("saved.txt", "old");
    }
    void TearDown() override { DownloadToFileLimitMs = 30000; }

    testsupport::TempProgramFolder folder;
    testsupport::StationServer server;
};

TEST_F(DownloadToFileTest, SavesTheBodyFromAServerOnItsOwnPort)
{
    server.WriteFile("vlm_win.txt", "131\r\n1.31\r\nhttp://example.org/\r\n");
    EXPECT_EQ(DownloadToFile(server.BaseUrl() + "vlm_win.txt", "saved.txt"), 1);
    EXPECT_EQ(folder.ReadFile("saved.txt"), "131\r\n1.31\r\nhttp://example.org/\r\n");
    EXPECT_FALSE(folder.Exists("saved.txt.part"));
}

TEST_F(DownloadToFileTest, AnErrorPageIsAnAnswerAndIsSaved)
{
    EXPECT_EQ(DownloadToFile(server.BaseUrl() + "missing.zip", "saved.txt"), 1);
    EXPECT_TRUE(folder.ReadFile("saved.txt").contains("404"));
}

TEST_F(DownloadToFileTest, FailedTransfersKeepTheOldFile)
{
    server.WriteFile("cut.zip", QByteArray(4000, 'x'));
    server.WriteFile("stall.zip", QByteArray(4000, 'y'));
    server.SetBehaviour({"stall.zip"}, {"cut.zip"});
    testsupport::SilentListener silent;
    DownloadToFileLimitMs = 1500;
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(testsupport::FreeLoopbackPort());
    const QString silentUrl = QStringLiteral("http://127.0.0.1:%1/x").arg(silent.Port());
    for (const QString& url : {server.BaseUrl() + "cut.zip", server.BaseUrl() + "stall.zip", refused, silentUrl,
                               QStringLiteral("ftp://127.0.0.1/x"), server.BaseUrl() + "a\r\nX: y",
                               QStringLiteral("http://127.0.0.1:99999/x")}) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(DownloadToFile(url, "saved.txt"), -1) << url.toStdString();
        EXPECT_LT(clock.elapsed(), 10000) << url.toStdString();
        EXPECT_EQ(folder.ReadFile("saved.txt"), "old") << url.toStdString();
        EXPECT_FALSE(folder.Exists("saved.txt.part"));
    }
}

}  // namespace
