// The real program, started offscreen in a folder of its own: start-up, the loop, the
// exit through the terminate event (also under a file-size limit), and the
// single-instance guard.
#include "platform/io/zip_writer.h"
#include "support/program_runner.h"
#include "support/server_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using testsupport::ProgramRunner;

// Generous: the machine may be loaded.
constexpr int WaitMs = 60000;

const QString StartUpDone = QStringLiteral("velmora.shell: start-up done");

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WaitForPath(const QString& path, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// vlm.ini as the defaults give it; the window colour is the platform's (offscreen: 239).
QByteArray DefaultSettingsFile(int windowRed, int windowGreen, int windowBlue)
{
    const QByteArray colours = QByteArray::number(windowRed) + ";" + QByteArray::number(windowGreen) + ";"
        + QByteArray::number(windowBlue) + ";";
    return "Build\t\t=230701 (Quellmark)\r\n"
           "List/Lang/Skn\t=0;6;Default.skn;\r\n"
           "Buff/Vol/Stat\t=0;75;0;\r\n"
           "Station\t\t=0;;\r\n"
           "Position\t=0;0;0;278;154;0;\r\n"
           "SMin/Instance\t=0;1;\r\n"
           "Spectrum\t=1;0;\r\n"
           "Server\t\t=http://stations.velmora.example/\r\n"
           "Homepage\t=https://www.velmora.example/\r\n"
           "Auto/Last/UpdM\t=1;;0;\r\n"
           "Colors\t\t=0;"
        + colours
        + "-1;-1;-1;\r\n"
          "Index/Tab\t=1;0;\r\n"
          "Tips/Hotkeys\t=0;0;\r\n"
          "Proxy\t\t=0;proxy.example.com:8888;user;password;\r\n"
          "Encoder\t\t=ogg;10;recordings/;\r\n"
          "Search\t\t=Dis;Goo;Sta;You;\r\n";
}

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir(folder.path()).mkdir("stations"));
    }
    QString Path(const QString& name) const { return folder.path() + "/" + name; }

    QTemporaryDir folder;
    QTemporaryDir runtime;
};

TEST_F(ProgramStartTest, StartsInAFolderWithEmptyStationsAndWritesDefaultSettingsOnExit)
{
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForOutput(StartUpDone, WaitMs)) << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();
    EXPECT_TRUE(QFileInfo(Path("db")).isDir());
    EXPECT_EQ(ReadAll(Path("vlm.ini")), DefaultSettingsFile(239, 239, 239));
}

TEST_F(ProgramStartTest, SecondInstanceIsRefusedAndTouchesNothing)
{
    ProgramRunner first(folder.path(), runtime.path());
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(WaitForPath(Path("db"), WaitMs)) << first.Output().toStdString();

    ProgramRunner second(folder.path(), runtime.path());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitForExit(WaitMs));
    EXPECT_TRUE(second.Output().contains("Only one instance of VLM can be running at one time."))
        << second.Output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("vlm.ini"))) << "the refused copy must not save settings";

    ASSERT_TRUE(first.Terminate(WaitMs));
    EXPECT_TRUE(QFileInfo::exists(Path("vlm.ini")));
}

// The sound library starts beside the window's build; its failure still ends the start
// with its message before any window shows, saving nothing.
TEST_F(ProgramStartTest, ASoundOutputThatCannotBeMadeIsReportedAndEndsTheStart)
{
    ProgramRunner program(folder.path(), runtime.path());
    program.SetEnvironment("VELMORA_AUDIO_SINK", "nosuchsinkelement");
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 1);
    const QString output = program.Output();
    EXPECT_TRUE(output.contains("Error: Soundcard couldn't be initialised!")) << output.toStdString();
    EXPECT_EQ(output.count("Error: Soundcard couldn't be initialised!"), 1) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("vlm.ini"))) << "a failed start saves nothing";
}

TEST_F(ProgramStartTest, SettingsFileThatCannotBeWrittenIsReportedAndTheExitGoesOn)
{
    // A folder in the settings file's place cannot be opened for writing, even by root.
    ASSERT_TRUE(QDir(folder.path()).mkdir("vlm.ini"));
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WaitForPath(Path("db"), WaitMs));
    ASSERT_TRUE(program.Terminate(WaitMs));
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(program.Output().contains("Couldn't write to vlm.ini!")) << program.Output().toStdString();
}

// A write beyond the file-size limit fails as a write: both saves of the exit show their
// messages and the exit goes on.
TEST_F(ProgramStartTest, AFileSizeLimitMakesTheSavesOfTheExitFailWithTheirMessages)
{
    // One station and no index: the start rebuilds, so the exit writes vlm.dat.
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(Path("stations/one.vlm")), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt", "One\r\nhttp://example.org\r\n3\r\n1\r\nhttp://127.0.0.1:1/s"),
              io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(program.WaitForOutput(StartUpDone, WaitMs)) << program.Output().toStdString();
    ASSERT_EQ(QProcess::execute("prlimit", {"--pid", QString::number(program.Process().processId()), "--fsize=0"}), 0);
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();
    EXPECT_TRUE(program.Output().contains("Couldn't write to vlm.ini!")) << program.Output().toStdString();
    EXPECT_TRUE(program.Output().contains("Couldn't write to vlm.dat!")) << program.Output().toStdString();
}

// Message boxes that wait for a user, as on a desktop: only a terminate request ends them.
TEST_F(ProgramStartTest, TheSecondInstanceBoxEndsOnATerminateRequest)
{
    ProgramRunner first(folder.path(), runtime.path());
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(WaitForPath(Path("db"), WaitMs)) << first.Output().toStdString();

    ProgramRunner second(folder.path(), runtime.path());
    second.SetEnvironment("VELMORA_AUTO_ANSWER", "");
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitForOutput("message box: Only one instance of VLM", WaitMs)) << second.Output().toStdString();
    ASSERT_TRUE(second.Terminate(WaitMs)) << "the box shut out the terminate request";
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_FALSE(QFileInfo::exists(Path("vlm.ini"))) << "the refused copy must not save settings";
    ASSERT_TRUE(first.Terminate(WaitMs));
}

// An exit that SIGTERM started has nobody to answer its boxes: the saves' failures go to
// standard error and the program ends by itself, under a file-size limit as with a
// folder in vlm.ini's place.
TEST_F(ProgramStartTest, AnExitOnATerminateRequestReportsASaveFailureOnStandardErrorAndEnds)
{
    for (const bool sizeLimit : {false, true}) {
        SCOPED_TRACE(sizeLimit ? "file-size limit" : "folder at vlm.ini");
        QTemporaryDir place;
        ASSERT_TRUE(QDir(place.path()).mkdir("stations"));
        if (!sizeLimit) {
            ASSERT_TRUE(QDir(place.path()).mkdir("vlm.ini"));
        }
        ProgramRunner program(place.path(), runtime.path());
        program.SetEnvironment("VELMORA_AUTO_ANSWER", "");
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(WaitForPath(place.path() + "/db", WaitMs)) << program.Output().toStdString();
        if (sizeLimit) {
            const QString pid = QString::number(program.Process().processId());
            ASSERT_EQ(QProcess::execute("prlimit", {"--pid", pid, "--fsize=0"}), 0);
        }
        program.SendTerminate();
        ASSERT_TRUE(program.WaitForExit(WaitMs)) << "the exit waits on a box: " << program.Output().toStdString();
        EXPECT_EQ(program.Process().exitStatus(), QProcess::NormalExit) << program.Output().toStdString();
        EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();
        EXPECT_TRUE(program.Output().contains("message box: Couldn't write to vlm.ini!"))
            << program.Output().toStdString();
    }
}

TEST_F(ProgramStartTest, SettingsAndLanguageAreLoadedBeforeTheInstanceCheck)
{
    // The refusal comes in the language of the settings file: the settings were read
    // and the language loaded before the second copy gave up.
    QFile ini(Path("vlm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("List/Lang/Skn\t=0;9;;\r\n");
    ini.close();
    const QByteArray before = ReadAll(Path("vlm.ini"));

    ProgramRunner first(folder.path(), runtime.path());
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(WaitForPath(Path("db"), WaitMs));
    ProgramRunner second(folder.path(), runtime.path());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(second.WaitForExit(WaitMs));
    EXPECT_TRUE(second.Output().contains("Es kann nur eine Instanz von VLM gleichzeitig laufen."))
        << second.Output().toStdString();
    EXPECT_EQ(ReadAll(Path("vlm.ini")), before) << "the refused copy must leave vlm.ini alone";
    ASSERT_TRUE(first.Terminate(WaitMs));
}

TEST_F(ProgramStartTest, WithoutQuickstartTheExitDeletesTheIndex)
{
    QFile ini(Path("vlm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Build\t\t=230701 (Quellmark)\r\nIndex/Tab\t=0;0;\r\n");
    ini.close();
    QFile index(Path("vlm.dat"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WaitForPath(Path("db"), WaitMs));
    ASSERT_TRUE(program.Terminate(WaitMs));
    EXPECT_FALSE(QFileInfo::exists(Path("vlm.dat")));
    EXPECT_TRUE(ReadAll(Path("vlm.ini")).contains("Index/Tab\t=0;0;\r\n"));
}

TEST_F(ProgramStartTest, EndingDuringTheConnectWaitStillSavesTheSettings)
{
    // The last station's server accepts and never answers, so start-up's auto-play sits
    // in its connect wait when the session asks the program to end.
    testsupport::CountingListener silent;
    const QByteArray description = "Silent Radio\r\nhttp://example.org\r\n3\r\n1\r\nhttp://127.0.0.1:"
        + QByteArray::number(silent.Port()) + "/stream";
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(Path("stations/silent.vlm")), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt", description), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    QFile ini(Path("vlm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Station\t\t=1;Silent Radio;\r\nBuff/Vol/Stat\t=0;42;0;\r\n");
    ini.close();

    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(silent.WaitForConnections(1, WaitMs)) << "the connect wait began: " << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    const QByteArray saved = ReadAll(Path("vlm.ini"));
    EXPECT_TRUE(saved.contains("Buff/Vol/Stat\t=0;42;0;\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Station\t\t=1;Silent Radio;\r\n")) << saved.toStdString();
}

TEST_F(ProgramStartTest, AStationListingEndlessUrlsDoesNotHoldOffTheTerminateRequest)
{
    // The shape of a 258-byte station file: a count of 999999 and 20,000 lines of "x".
    const QByteArray description
        = "Endless Radio\r\nhttp://example.org\r\n3\r\n999999\r\n" + QByteArray("x\r\n").repeated(20000);
    io::ZipWriter zip;
    ASSERT_EQ(zip.Create(Path("stations/endless.vlm")), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Add(u"station_id.txt", description), io::ZipStatus::Ok);
    ASSERT_EQ(zip.Close(), io::ZipStatus::Ok);
    QFile ini(Path("vlm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("Station\t\t=1;Endless Radio;\r\n");
    ini.close();

    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(WaitForPath(Path("db"), WaitMs));
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(ReadAll(Path("vlm.ini")).contains("Station\t\t=1;Endless Radio;\r\n"));
}

}  // namespace
