// The real program rates a station from its station menu on a virtual X display and is
// killed before it can exit: the next start shows the rating from the rating file, not
// the one the index of the last normal exit holds.
#include "main_window_on_display.h"
#include "platform/io/zip_reader.h"
#include "platform/io/zip_writer.h"
#include "support/program_runner.h"
#include "support/server_process.h"
#include "support/xvfb_display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::ProgramRunner;

// No station is played at start, so the list shows; the window sits at (10, 10).
constexpr char SettingsText[] = "Build\t\t=230701 (Quellmark)\r\n"
                                "Station\t\t=0;;\r\n"
                                "Position\t=1;10;10;278;154;0;\r\n"
                                "Auto/Last/UpdM\t=0;;0;\r\n"
                                "Index/Tab\t=1;0;\r\n"
                                "Tips/Hotkeys\t=0;1;\r\n";
// Inside the first row of StationListBox, which fills the list page from its top left.
constexpr int FirstRowX = 60;
constexpr int FirstRowY = 8;
// Generous: the machine may be loaded.
constexpr int StartUpLimitMs = 120000;
constexpr int WaitLimitMs = 60000;

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The station index's one entry, as an exit wrote it.
QByteArray IndexText(const QString& path)
{
    io::ZipReader archive;
    if (archive.Open(path) != io::ZipStatus::Ok)
        return {};
    return archive.Extract(u"vlm.dat").data;
}

class RatingsAfterKill : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir(folder.path()).mkpath("stations"));
        for (const char* name : {"Alpha", "Bravo"}) {
            io::ZipWriter zip;
            ASSERT_EQ(zip.Create(Path("stations/" + QString(name).toLower() + ".vlm")), io::ZipStatus::Ok);
            ASSERT_EQ(zip.Add(u"station_id.txt",
                              QByteArray(name) + "\r\nhttp://example.org\r\n3\r\n1\r\nhttp://127.0.0.1:1/s"),
                      io::ZipStatus::Ok);
            ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
        }
        QFile ini(Path("vlm.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(SettingsText);
    }
    QString Path(const QString& name) const { return folder.path() + "/" + name; }
    // One offscreen run from start to a normal exit.
    void RunAndExit()
    {
        ProgramRunner program(folder.path(), runtime.path());
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(program.WaitForOutput("velmora.shell: start-up done", StartUpLimitMs))
            << program.Output().toStdString();
        ASSERT_TRUE(program.Terminate(WaitLimitMs)) << program.Output().toStdString();
        ASSERT_EQ(program.ExitCode(), 0) << program.HowItEnded() << "; " << program.Output().toStdString();
    }

    QTemporaryDir folder;
    QTemporaryDir runtime;
};

TEST_F(RatingsAfterKill, ARatingMadeInAKilledRunShowsAtTheNextStart)
{
    RunAndExit();
    ASSERT_TRUE(QFileInfo::exists(Path("vlm.dat"))) << "the first start rebuilt, so its exit wrote the index";

    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
    ProgramRunner program(folder.path(), runtime.path());
    program.SetEnvironment("QT_QPA_PLATFORM", "xcb");
    program.SetEnvironment("DISPLAY", display.Name());
    ASSERT_TRUE(program.Start());
    // The window shows before the start-up ends; it answers clicks only once it has.
    ASSERT_TRUE(program.WaitForOutput("velmora.shell: start-up done", StartUpLimitMs))
        << program.Output().toStdString();
    const e2e::MainWindowPlace window = e2e::FindMainWindow(display);
    ASSERT_GE(window.x, 0) << program.Output().toStdString();
    // The station menu of the first row (Alpha): past "Favourite Station" to rating 1.
    e2e::ClickAt(display, window.x + FirstRowX, window.y + FirstRowY, 3);
    ASSERT_TRUE(e2e::WaitForPopup(display, program.Process().processId())) << "the station menu did not open";
    display.XdoTool({"key", "Down", "Down", "Return"});
    ASSERT_TRUE(testsupport::WaitUntil(WaitLimitMs, [&] { return ReadAll(Path("db/alpha.db")) == "1\r\n0\r\n"; }))
        << "the rating file: " << ReadAll(Path("db/alpha.db")).toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("vlm.dat"))) << "the change removed the index at once";
    program.Process().kill();
    ASSERT_TRUE(program.WaitForExit(WaitLimitMs));

    // The next start rebuilds from the rating files; its exit writes what it showed.
    RunAndExit();
    EXPECT_EQ(IndexText(Path("vlm.dat")), "Alpha|alpha|3|10\r\nBravo|bravo|3|00\r\n");
}

}  // namespace
