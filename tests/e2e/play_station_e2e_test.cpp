// The real program plays a station of its library from a real icecast2: started with
// "play the last station" on, it fails over from a refused port to the live mount, and
// the sound it sends to its audio sink is the stream's tone; with every diagnostic line
// on, no password it was given reaches one.
#include "platform/io/zip_writer.h"
#include "support/icecast_server.h"
#include "support/program_runner.h"
#include "support/proxy_server.h"
#include "support/server_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::ProgramRunner;

// Generous: the machine may be loaded.
constexpr int WaitMs = 60000;

bool WriteStation(const QString& path, const QByteArray& stationId)
{
    io::ZipWriter zip;
    return zip.Create(path) == io::ZipStatus::Ok && zip.Add(u"station_id.txt", stationId) == io::ZipStatus::Ok
        && zip.Close() == io::ZipStatus::Ok;
}

// vlm.ini with the last station "Live One" to be played at start, through the proxy line's
// proxy.
QByteArray SettingsPlayingLastStation(const QByteArray& proxy = "0;proxy.example.com:8888;user;password;")
{
    return "Build\t\t=230701 (Quellmark)\r\n"
           "List/Lang/Skn\t=0;6;;\r\n"
           "Buff/Vol/Stat\t=0;100;0;\r\n"
           "Station\t\t=1;Live One;\r\n"
           "Position\t=0;0;0;278;154;0;\r\n"
           "SMin/Instance\t=0;1;\r\n"
           "Spectrum\t=1;0;\r\n"
           "Server\t\t=http://stations.velmora.example/\r\n"
           "Homepage\t=https://www.velmora.example/\r\n"
           "Auto/Last/UpdM\t=0;;0;\r\n"
           "Colors\t\t=0;239;239;239;-1;-1;-1;\r\n"
           "Index/Tab\t=1;0;\r\n"
           "Tips/Hotkeys\t=0;1;\r\n"
           "Proxy\t\t="
        + proxy
        + "\r\n"
          "Encoder\t\t=ogg;10;recordings/;\r\n"
          "Search\t\t=Dis;Goo;Sta;You;\r\n";
}

// A program folder holding the station "Live One" with these stream URLs and vlm.ini, and
// a runtime folder only its owner may enter.
bool PrepareFolders(const QTemporaryDir& folder, const QTemporaryDir& runtime, const QByteArrayList& urls,
                    const QByteArray& settings)
{
    if (!folder.isValid() || !runtime.isValid() || !QDir(folder.path()).mkpath("stations"))
        return false;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile ini(folder.path() + "/vlm.ini");
    return WriteStation(folder.path() + "/stations/live.vlm",
                        "Live One\r\nhttp://live.example/\r\n1\r\n" + QByteArray::number(urls.size()) + "\r\n"
                            + urls.join("\r\n"))
        && ini.open(QIODevice::WriteOnly) && ini.write(settings) == settings.size();
}

double RmsAfterHeader(const QByteArray& wav)
{
    const qsizetype data = wav.indexOf("data");
    if (data < 0)
        return 0;
    const auto* samples = reinterpret_cast<const int16_t*>(wav.constData() + data + 8);
    const qsizetype n = (wav.size() - data - 8) / 2;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += double(samples[i]) * samples[i];
    return n > 0 ? std::sqrt(sum / double(n)) : 0;
}

TEST(PlayStationE2E, LastStationPlaysFromIcecastAfterARefusedUrl)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << "icecast did not start, see " << server.Folder();
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const testsupport::RefusingPort refusing;
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(refusing.Port()) + "/tone.mp3";
    ASSERT_TRUE(PrepareFolders(folder, runtime, {refused, QByteArray::fromStdString(server.Mp3Url())},
                               SettingsPlayingLastStation()));

    const QString wav = folder.path() + "/played.wav";
    ProgramRunner program(folder.path(), runtime.path());
    program.SetEnvironment("VELMORA_AUDIO_SINK",
                           "audioconvert ! audio/x-raw,format=S16LE,channels=2 ! wavenc ! "
                           "filesink sync=true location="
                               + wav);
    ASSERT_TRUE(program.Start());
    // The sink writes as it plays: wait for two seconds of sound, however slow the start.
    constexpr qint64 kTwoSeconds = 2 * 44100 * 4;
    EXPECT_TRUE(testsupport::WaitUntil(WaitMs, [&] { return QFileInfo(wav).size() > kTwoSeconds + 44; }))
        << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();

    QFile played(wav);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly)) << "nothing reached the audio sink";
    const QByteArray bytes = played.readAll();
    EXPECT_GT(bytes.size(), 2 * 44100 * 4) << "at least two seconds of sound";
    EXPECT_GT(RmsAfterHeader(bytes), 1000.0) << "the stream's tone, not silence";
}

// Stream URLs with a user and a password that fail on the way (refused, missing, a scheme
// that cannot be opened) before one plays, all through a proxy with a login of its own
// that is saved at the exit: the program's whole output, every category on, holds the
// failures and the playing stream but none of the passwords.
TEST(PlayStationE2E, NoPasswordReachesAnyLogLine)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << "icecast did not start, see " << server.Folder();
    testsupport::ProxyServer proxy("alice", "proxysecret");
    ASSERT_TRUE(proxy.Ok());
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const testsupport::RefusingPort refusing;
    const QByteArray icecast = "127.0.0.1:" + QByteArray::number(server.Port());
    const QByteArray refused = "127.0.0.1:" + QByteArray::number(refusing.Port()) + "/tone.mp3";
    const QByteArrayList urls
        = {"http://bob:refusedsecret@" + refused, "http://bob:missingsecret@" + icecast + "/missing.mp3",
           "ftp://bob:ftpsecret@127.0.0.1/tone.mp3", "http://bob:playingsecret@" + icecast + "/tone.mp3"};
    ASSERT_TRUE(PrepareFolders(
        folder, runtime, urls,
        SettingsPlayingLastStation("1;" + QByteArray::fromStdString(proxy.HostPort()) + ";alice;proxysecret;")));

    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(program.Start());
    EXPECT_TRUE(program.WaitForOutput("velmora.audio: playing ", WaitMs)) << program.Output().toStdString();
    ASSERT_TRUE(program.Terminate(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0) << program.Output().toStdString();

    const QString output = program.Output();
    const QByteArrayList said
        = {"stream http://" + refused + " failed: ", "stream http://" + icecast + "/missing.mp3 failed: ",
           "stream ftp://127.0.0.1/tone.mp3 not opened: ", "playing http://" + icecast + "/tone.mp3"};
    for (const QByteArray& line : said)
        EXPECT_TRUE(output.contains(QLatin1String(line))) << line.toStdString() << " not in\n" << output.toStdString();
    for (const char* secret : {"refusedsecret", "missingsecret", "ftpsecret", "playingsecret", "proxysecret", "bob"})
        EXPECT_FALSE(output.contains(QLatin1String(secret))) << secret << " in\n" << output.toStdString();
}

}  // namespace
