// The station downloads of an update against curl: 2,000 changed station files (real
// station archives) from a fast loopback HTTP server (busybox httpd, a C server that
// forks per connection), fetched by TDataFetcher paced as the update's wait paces it
// (one step per 33 ms tick of TimerFast, the folder's sync at the end included), beside
// `curl --parallel --parallel-max 8` fetching the same files in the same run. Three
// rounds each, alternating; the medians and their ratio are printed.
//
//   bench_update [FILES]
#include "library/data_fetcher.h"
#include "platform/io/zip_writer.h"
#include "support/server_process.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

constexpr int DefaultFiles = 2000;
constexpr int Rounds = 3;
// This is the same 33 ms tick at which the update's wait steps the fetcher.
constexpr int TickMs = 33;
constexpr int LogoBytes = 1600;  // with the header and the zip's own, about 1,900 bytes
// How long each start attempt waits for the server's port to answer.
constexpr int StartLimitMs = 10000;

// Names are zero-padded to four digits, so 7 gives station_0007.vlm.
QString Name(int i)
{
    return QStringLiteral("station_%1.vlm").arg(i, 4, 10, QLatin1Char('0'));
}

// busybox httpd serving a folder on a free loopback port.
class FastServer {
public:
    // The constructor tries up to ServerStartAttempts free ports. A candidate is kept only if the
    // process started, the port answered within StartLimitMs and the group itself listens on it,
    // so a port taken by another program in the meantime is simply retried. port stays 0 when
    // every attempt fails. The owning pointer keeps the chosen server running.
    explicit FastServer(const QString& root)
    {
        for (int attempt = 0; attempt < testsupport::ServerStartAttempts && port == 0; ++attempt) {
            const int candidate = testsupport::FreeLoopbackPort();
            auto group = std::make_unique<testsupport::ProcessGroup>(
                std::vector<std::string>{"busybox", "httpd", "-f", "-p", "127.0.0.1:" + std::to_string(candidate), "-h",
                                         root.toStdString()},
                (root + "/../httpd.log").toStdString());
            if (group->Started() && testsupport::WaitForPort(candidate, StartLimitMs) && group->ListensOn(candidate)) {
                port = candidate;
                process = std::move(group);
            }
        }
    }
    bool Ok() const { return port > 0; }
    QString BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port); }

private:
    int port = 0;
    std::unique_ptr<testsupport::ProcessGroup> process;
};

// Station archives: a header and an incompressible logo, as the server offers them.
std::vector<qint64> WriteStations(const QString& folder, int count)
{
    // The random logo bytes leave the archive nothing to compress. The returned sizes follow file
    // order and serve as each file's expected size.
    QDir().mkpath(folder);
    std::vector<qint64> sizes;
    for (int i = 0; i < count; ++i) {
        QByteArray logo(LogoBytes, Qt::Uninitialized);
        for (char& c : logo)
            c = char(QRandomGenerator::global()->bounded(256));
        const QString path = folder + "/" + Name(i);
        io::ZipWriter zip;
        zip.Create(path);
        zip.Add(u"station_id.txt",
                "Station " + QByteArray::number(i)
                    + "\r\nhttp://www.example.org\r\n3\r\n1\r\n"
                      "http://127.0.0.1:1/stream");
        zip.Add(u"station_ico.png", logo);
        zip.Close();
        sizes.push_back(QFileInfo(path).size());
    }
    return sizes;
}

// Each name first gets a three-byte file in stations/, so every entry replaces an existing,
// different file. The served size is passed in as text.
std::vector<TStationFile> ChangedFiles(const std::vector<qint64>& sizes)
{
    std::vector<TStationFile> files;
    for (int i = 0; i < int(sizes.size()); ++i) {
        QFile old("stations/" + Name(i));
        old.open(QIODevice::WriteOnly | QIODevice::Truncate);
        old.write("old");
        files.push_back({Name(i), QString::number(sizes[size_t(i)]), 1, {}});
    }
    return files;
}

// The timer covers constructing, loading, stepping and freeing the fetcher. nextTick moves 33 ms
// at a time but never falls behind the clock, so a slow step does not cause a burst of catch-up
// steps. If a step runs until 110 ms while the next tick was due at 99 ms, the next step starts at
// once and the one after aims at 132 ms.
double FetcherSeconds(const FastServer& server, const std::vector<qint64>& sizes)
{
    const std::vector<TStationFile> files = ChangedFiles(sizes);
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
    fetcher.Free();
    const double seconds = clock.elapsed() / 1000.0;
    // A shortfall is only reported; the time is returned either way.
    if (arrived != int(sizes.size()))
        std::fprintf(stderr, "fetcher: %d of %zu files arrived\n", arrived, sizes.size());
    return seconds;
}

// curl reads its url and output pairs from a config file written before the clock starts, so only
// the transfers are timed. --noproxy "*" keeps proxy variables from rerouting the loopback
// requests.
double CurlSeconds(const FastServer& server, int count)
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

// The vector is sorted by value. With Rounds = 3 this takes index 1; an even count would take the
// upper middle.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Any argument that parses below 1 becomes 1 file.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : DefaultFiles;
    testsupport::TempProgramFolder folder;
    // These relative paths, like curl/ and curl.cfg later on, resolve against the current
    // directory.
    QDir().mkpath("stations");
    QTemporaryDir served;
    const std::vector<qint64> sizes = WriteStations(served.filePath("www/stations"), count);
    FastServer server(served.filePath("www"));
    if (!server.Ok()) {
        std::fprintf(stderr, "busybox httpd did not start (Debian's busybox package)\n");
        return 1;
    }
    std::vector<double> ours, theirs;
    // curl and the fetcher alternate within each round, so a drift in machine load affects both.
    for (int round = 0; round < Rounds; ++round) {
        theirs.push_back(CurlSeconds(server, count));
        ours.push_back(FetcherSeconds(server, sizes));
        std::printf("round %d: TDataFetcher %.3f s, curl --parallel-max 8 %.3f s\n", round + 1, ours.back(),
                    theirs.back());
    }
    const double a = Median(ours), b = Median(theirs);
    // The ratio is fetcher time over curl time. For example, 3.6 s against 3.0 s prints 1.20x.
    std::printf("%d files: TDataFetcher %.3f s, curl %.3f s, ratio %.2fx (target <= 1.2x)\n", count, a, b, a / b);
    return 0;
}
