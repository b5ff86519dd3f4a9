// The station downloads of an update against curl: 2,000 changed station files from a
// loopback station server (tools/servers/station_server.py), fetched by TDataFetcher
// paced as the update's wait paces it (one step per 33 ms tick of TimerFast), beside
// `curl --parallel --parallel-max 8` fetching the same files in the same run. Three
// rounds each, alternating; the medians and their ratio are printed.
//
//   bench_update [FILES]
#include "library/data_fetcher.h"
#include "support/station_server.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

constexpr int DefaultFiles = 2000;
constexpr int Rounds = 3;
constexpr int TickMs = 33;
constexpr int StationBytes = 1800;

QString Name(int i)
{
    return QStringLiteral("station_%1.vlm").arg(i, 4, 10, QLatin1Char('0'));
}

std::vector<TStationFile> ChangedFiles(int count)
{
    std::vector<TStationFile> files;
    for (int i = 0; i < count; ++i) {
        QFile old("stations/" + Name(i));
        old.open(QIODevice::WriteOnly | QIODevice::Truncate);
        old.write("old");
        files.push_back({Name(i), QString::number(StationBytes), 1});
    }
    return files;
}

double FetcherSeconds(const testsupport::StationServer& server, int count)
{
    const std::vector<TStationFile> files = ChangedFiles(count);
    QElapsedTimer clock;
    clock.start();
    TDataFetcher fetcher;
    fetcher.Load(files, server.BaseUrl());
    int arrived = 0;
    qint64 nextTick = TickMs;
    while (fetcher.isFinished() != 1) {
        const qint64 now = clock.elapsed();
        if (now < nextTick)
            std::this_thread::sleep_for(std::chrono::milliseconds(nextTick - now));
        nextTick = std::max(nextTick + TickMs, clock.elapsed());
        fetcher.process([&](const TStationFile&) { ++arrived; });
    }
    const double seconds = clock.elapsed() / 1000.0;
    if (arrived != count)
        std::fprintf(stderr, "fetcher: %d of %d files arrived\n", arrived, count);
    return seconds;
}

double CurlSeconds(const testsupport::StationServer& server, int count)
{
    QDir().mkpath("curl");
    QFile config("curl.cfg");
    config.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < count; ++i)
        config.write(("url = \"" + server.BaseUrl() + "stations/" + Name(i) + "\"\noutput = \"curl/" + Name(i) + "\"\n")
                         .toLatin1());
    config.close();
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start("curl", {"--parallel", "--parallel-max", "8", "--silent", "--noproxy", "*", "-K", "curl.cfg"});
    curl.waitForFinished(-1);
    const double seconds = clock.elapsed() / 1000.0;
    if (curl.exitCode() != 0)
        std::fprintf(stderr, "curl ended with %d\n", curl.exitCode());
    return seconds;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : DefaultFiles;
    testsupport::TempProgramFolder folder;
    QDir().mkpath("stations");
    testsupport::StationServer server;
    if (!server.Ok()) {
        std::fprintf(stderr, "the station server did not start\n");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        QByteArray bytes(StationBytes, Qt::Uninitialized);
        for (char& c : bytes)
            c = char(QRandomGenerator::global()->bounded(256));
        server.WriteFile("stations/" + Name(i), bytes);
    }
    std::vector<double> ours, theirs;
    for (int round = 0; round < Rounds; ++round) {
        theirs.push_back(CurlSeconds(server, count));
        ours.push_back(FetcherSeconds(server, count));
        std::printf("round %d: TDataFetcher %.3f s, curl --parallel-max 8 %.3f s\n", round + 1, ours.back(),
                    theirs.back());
    }
    const double a = Median(ours), b = Median(theirs);
    std::printf("%d files: TDataFetcher %.3f s, curl %.3f s, ratio %.2fx (target <= 1.2x)\n", count, a, b, a / b);
    return 0;
}
