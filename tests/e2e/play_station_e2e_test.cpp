// The real program plays a station of its library from a real icecast2: started with
// "play the last station" on, it fails over from a refused port to the live mount, and
// the sound it sends to its audio sink is the stream's tone.
#include "platform/io/zip_writer.h"
#include "support/icecast_server.h"
#include "support/program_runner.h"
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

// vlm.ini with the last station "Live One" to be played at start.
QByteArray SettingsPlayingLastStation()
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
           "Proxy\t\t=0;proxy.example.com:8888;user;password;\r\n"
           "Encoder\t\t=ogg;10;recordings/;\r\n"
           "Search\t\t=Dis;Goo;Sta;You;\r\n";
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
    ASSERT_TRUE(folder.isValid() && runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir(folder.path()).mkpath("stations"));
    const testsupport::RefusingPort refusing;
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(refusing.Port()) + "/tone.mp3";
    ASSERT_TRUE(WriteStation(folder.path() + "/stations/live.vlm",
                             "Live One\r\nhttp://live.example/\r\n1\r\n2\r\n" + refused + "\r\n"
                                 + QByteArray::fromStdString(server.Mp3Url())));
    QFile ini(folder.path() + "/vlm.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(SettingsPlayingLastStation());
    ini.close();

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

}  // namespace
