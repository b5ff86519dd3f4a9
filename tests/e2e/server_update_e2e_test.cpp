// The real program's first-run download against a real station server: the library is
// filled, and the session's end during a stalled transfer ends the program with its
// settings saved.
#include "platform/io/zip_writer.h"
#include "support/program_runner.h"
#include "support/server_process.h"
#include "support/station_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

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
