// The real program's first-run download against a real station server: the library is
// filled, each file is on the disk before it takes its name, and the session's end
// during a stalled transfer ends the program with its settings saved.
#include "platform/io/zip_writer.h"
#include "support/program_runner.h"
#include "support/server_process.h"
#include "support/station_server.h"
#include "support/syscall_trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

using testsupport::ProgramRunner;

// Generous: the machine may be loaded.
constexpr int WaitMs = 60000;

QByteArray ZipBytes(const QString& path, const QString& entry, const QByteArray& bytes)
{
    io::ZipWriter zip;
    if (zip.Create(path) != io::ZipStatus::Ok || zip.Add(entry, bytes) != io::ZipStatus::Ok
        || zip.Close() != io::ZipStatus::Ok)
        return {};
    QFile f(path);
    QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.remove();
    return data;
}

QByteArray SettingsWithServer(const QString& url)
{
    return "Build\t\t=230701 (Quellmark)\r\nList/Lang/Skn\t=0;6;;\r\nServer\t\t=" + url.toLatin1()
        + "\r\nAuto/Last/UpdM\t=1;;0;\r\n";
}

template <typename Condition> bool WaitFor(int timeoutMs, Condition condition)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (condition())
            return true;
        QThread::msleep(50);
    }
    return condition();
}

class FirstRunDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(server.Ok());
        QFile ini(Path("vlm.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(SettingsWithServer(server.BaseUrl()));
    }
    QString Path(const QString& name) const { return folder.path() + "/" + name; }
    // Puts stations/<stem>.vlm on the server and returns its list line.
    QByteArray Offer(const QString& stem)
    {
        const QByteArray id = (stem + "\r\nhttp://www.example.org\r\n1\r\n1\r\nhttp://127.0.0.1:1/x").toLatin1();
        const QByteArray bytes = ZipBytes(Path("tmp.zip"), "station_id.txt", id);
        EXPECT_TRUE(server.WriteFile("stations/" + stem + ".vlm", bytes));
        return stem.toLatin1() + "=" + QByteArray::number(bytes.size());
    }

    QTemporaryDir folder;
    QTemporaryDir runtime;
    testsupport::StationServer server;
};

TEST_F(FirstRunDownloadTest, FillsTheLibraryFromTheServer)
{
    const QByteArray list = Offer("alpha") + "\n" + Offer("beta");
    ASSERT_TRUE(server.WriteFile("vlm_stations.zip", ZipBytes(Path("tmp.zip"), "vlm_stations.txt", list)));
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(WaitFor(WaitMs, [&] { return QFileInfo::exists(Path("stations/beta.vlm")); }))
        << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(QDir(Path("stations")).entryList(QDir::Files), (QStringList{"alpha.vlm", "beta.vlm"}));
}

// Under strace, the main thread's calls in order: the first run's mark is on the disk
// before "stations" is made; each station file is synced (one sync of the file system
// for the batch) after it was written and before it takes its name, and the folder is
// flushed after the renames; the mark goes only then, durably; the settings and the
// index at the exit are flushed, renamed, and their folder flushed.
TEST_F(FirstRunDownloadTest, EveryFileIsOnTheDiskBeforeItsNameAndEveryNameAfterIt)
{
    if (!testsupport::SyscallTrace::Available())
        GTEST_SKIP() << "strace cannot trace here";
    const QStringList stems{"alpha", "beta", "gamma"};
    QByteArray list;
    for (const QString& stem : stems)
        list += (list.isEmpty() ? "" : "\n") + Offer(stem);
    ASSERT_TRUE(server.WriteFile("vlm_stations.zip", ZipBytes(Path("tmp.zip"), "vlm_stations.txt", list)));
    const testsupport::SyscallTrace trace(runtime.filePath("calls"));
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.StartWrapped(trace.Wrapper({"close", "fsync", "fdatasync", "syncfs", "rename", "renameat",
                                                    "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat"})));
    // The first run ends before the start-up does.
    ASSERT_TRUE(program.WaitForOutput("velmora.shell: start-up done", WaitMs)) << program.Output().toStdString();
    const pid_t velmora = testsupport::SyscallTrace::TracedChild(program.Process().processId());
    ASSERT_GT(velmora, 0);
    ::kill(velmora, SIGTERM);
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();
    EXPECT_EQ(QDir(Path("stations")).entryList(QDir::Files), (QStringList{"alpha.vlm", "beta.vlm", "gamma.vlm"}));

    const std::vector<testsupport::SyscallLine> calls = trace.MainThreadCalls(velmora);
    const QString top = QFileInfo(folder.path()).canonicalFilePath();
    const QString stations = top + "/stations";
    // The first call from `from` on that the test picks; -1 when none.
    const auto find = [&calls](int from, auto pick) {
        for (int i = std::max(from, 0); i < int(calls.size()); ++i)
            if (pick(calls[size_t(i)]))
                return i;
        return -1;
    };
    const auto call = [](const char* name, const QString& text) {
        return [=](const testsupport::SyscallLine& c) { return c.name == name && c.args.contains(text); };
    };
    // A rename onto the file of this name (its path as the program gave it).
    const auto renamed = [](const QString& to) {
        const QRegularExpression target("[/\"]" + QRegularExpression::escape(to) + "\"$");
        return [=](const testsupport::SyscallLine& c) {
            return c.name.startsWith("rename") && target.match(c.args).hasMatch() && c.result == "0";
        };
    };
    const auto flushed = [](const QString& folderPath) {
        return [=](const testsupport::SyscallLine& c) {
            return c.name == "fsync" && c.args.endsWith("<" + folderPath + ">") && c.result == "0";
        };
    };

    // A save by rename: the file's sync, its rename, the folder's flush.
    for (const QString file : {"vlm.ini", "vlm.dat", "vlm_first_run.txt"}) {
        SCOPED_TRACE(file.toStdString());
        const int rename = find(0, renamed(file));
        if (rename < 0) {
            ADD_FAILURE() << "never renamed into place";
            continue;
        }
        const int sync = find(0, call("fsync", "/" + file + ".part>"));
        EXPECT_GE(sync, 0);
        EXPECT_LT(sync, rename);
        EXPECT_GT(find(rename, flushed(top)), rename);
    }
    const int markerFlushed = find(find(0, renamed("vlm_first_run.txt")), flushed(top));
    const int made = find(0, call("mkdir", "stations\""));
    EXPECT_GT(made, markerFlushed) << "the mark is on the disk before the folder is made";
    int lastName = -1;
    for (const QString& stem : stems) {
        SCOPED_TRACE(stem.toStdString());
        const int rename = find(made, renamed(stem + ".vlm"));
        if (rename < 0) {
            ADD_FAILURE() << "never renamed into place";
            continue;
        }
        const QString part = calls[size_t(rename)].args.section('"', 1, 1).section('/', -1);
        EXPECT_TRUE(part.startsWith(".part|")) << calls[size_t(rename)].args.toStdString();
        const int closed = find(made, call("close", "/" + part + ">"));
        ASSERT_GE(closed, 0);
        const int synced = find(closed, [&](const testsupport::SyscallLine& c) {
            return c.name == "syncfs" || (c.name == "fsync" && c.args.endsWith("/" + part + ">"));
        });
        EXPECT_GT(synced, closed);
        EXPECT_LT(synced, rename) << "synced after it was written, before it took its name";
        lastName = std::max(lastName, find(rename, flushed(stations)));
        EXPECT_GT(lastName, rename) << "the folder flushed after the rename";
    }
    const int unmarked = find(0, call("unlink", "vlm_first_run.txt\""));
    EXPECT_GT(unmarked, lastName) << "the mark goes once the stations are on the disk";
    EXPECT_GT(find(unmarked, flushed(top)), unmarked);
    EXPECT_FALSE(QFileInfo::exists(Path("vlm_first_run.txt")));
}

TEST_F(FirstRunDownloadTest, TheSessionsEndDuringAStalledTransferSavesTheSettings)
{
    const QByteArray list = Offer("stuck");
    server.SetBehaviour({"stations/stuck.vlm"}, {});
    ASSERT_TRUE(server.WriteFile("vlm_stations.zip", ZipBytes(Path("tmp.zip"), "vlm_stations.txt", list)));
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    // The transfer's temporary file (hidden) shows that it has started.
    const auto stationFiles = [&] { return QDir(Path("stations")).entryList(QDir::Files | QDir::Hidden); };
    ASSERT_TRUE(WaitFor(WaitMs, [&] { return !stationFiles().isEmpty(); })) << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    QFile ini(Path("vlm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_TRUE(saved.contains("Server\t\t=" + server.BaseUrl().toLatin1() + "\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Position\t=")) << "a whole settings file is written";
    EXPECT_EQ(stationFiles(), QStringList{});
}

// The list download waits on a server that takes the request and never answers: the
// session's end is served at once, with the settings saved and the stations untouched.
TEST_F(FirstRunDownloadTest, TheSessionsEndDuringTheListDownloadEndsTheProgramAtOnce)
{
    testsupport::CountingListener silent;
    ASSERT_GT(silent.Port(), 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(silent.Port());
    QFile ini(Path("vlm.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(SettingsWithServer(url));
    ini.close();
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(silent.WaitForConnections(1, WaitMs)) << program.Output().toStdString();
    program.SendTerminate();
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_FALSE(program.Output().contains("download of")) << "ended by the session's end, not by the download's "
                                                              "own 30 s limit: "
                                                           << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    EXPECT_TRUE(saved.contains("Server\t\t=" + url.toLatin1() + "\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Position\t=")) << "a whole settings file is written";
    EXPECT_EQ(QDir(Path("stations")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

}  // namespace
