#pragma once
// The parallel downloader of station files over libcurl's multi interface, driven from
// the GUI thread (no thread of its own): at most maxConnections transfers at once, each
// slot's easy handle reused for the next waiting file, so connections are kept.
//
// A file is written to "stations/<name>.part" and renamed over the station file only
// when its transfer completed with an HTTP 2xx answer; a failed, cut-off or cancelled
// transfer leaves the old station file (and so its rating) as it was and is not listed.
// Every transfer has a connect time-out and a low-speed abort, no proxy (not even one
// from the environment) and follows no redirect.
#include "platform/io/atomic_file.h"

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

typedef void CURL;
typedef void CURLM;

struct TStationFile {
    QString name;      // the station file name, with ".vlm"
    QString size_str;  // the list's size text with its thousands "."
    int ft = 0;        // 1: stations/<name> existed when the fetch was planned (updated)
};

struct TCurlStream {
    std::unique_ptr<io::AtomicFile> stream;
    CURL* curl = nullptr;
    TStationFile file;
};

class TDataFetcher {
public:
    static constexpr int maxConnections = 8;

    TDataFetcher() = default;
    ~TDataFetcher();  // Free
    TDataFetcher(const TDataFetcher&) = delete;
    TDataFetcher& operator=(const TDataFetcher&) = delete;

    // baseUrl: the server's base URL (ending with "/"); files come from baseUrl +
    // "stations/" + the percent-encoded name.
    void Load(const std::vector<TStationFile>& files, const QString& baseUrl);
    // One step of the transfers; each file that arrived whole is reported to `done` (the
    // caller files it under new or updated). Returns the number of running transfers.
    using Arrived = std::function<void(const TStationFile&)>;
    int process(const Arrived& arrived);
    int isFinished() const { return finished; }
    int Remaining() const { return remaining; }
    // Ends every transfer (a cut-off file is dropped with its ".part") and frees the handles.
    void Free();

    // How long one step may work before it hands the GUI thread back.
    static constexpr std::chrono::milliseconds StepBudget{25};

private:
    // Starts the next waiting file on the slot; false when none could be started.
    bool startFetch(TCurlStream& slot);
    bool Complete(TCurlStream& slot, int curlResult);
    // Takes the finished transfers; returns how many new ones it started.
    int TakeFinished(const Arrived& arrived);

    std::map<CURL*, TCurlStream> curlMap;
    std::deque<TStationFile> fileList;
    int remaining = 0;
    int finished = 0;
    CURLM* multi = nullptr;
    int active = 0;  // slots whose transfer is in the multi handle
    QString baseUrl;
};
