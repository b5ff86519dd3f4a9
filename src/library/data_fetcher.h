#pragma once
// The parallel downloader of station files over libcurl's multi interface, driven from
// the GUI thread (no thread of its own): at most maxConnections transfers at once, each
// slot's easy handle reused for the next waiting file, so connections are kept.
//
// A file is written under a short temporary name in stations/ and renamed over the
// station file only when its transfer completed with an HTTP 2xx answer that is a
// station archive (a zip holding station_id.txt); a failed, cut-off, oversized,
// cancelled or foreign answer leaves the old station file (and so its rating) as it was
// and is not listed. A station file never takes its name before its bytes are on the
// disk: the files that arrived wait under their temporary names, and every SaveInterval
// (and at the end) one sync of the file system puts them all on the disk, then they are
// renamed and the folder is flushed. A power cut loses at most the last files, which
// the next update fetches again.
// Every transfer has the limits of StationTransferLimits, no proxy (not even one from
// the environment) and follows no redirect.
#include "library/station_file.h"
#include "platform/io/atomic_file.h"
#include "platform/io/wait_hook.h"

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
    QString name;           // the station file name, with ".vlm"
    QString size_str;       // the list's size text with its thousands "."
    int ft = 0;             // 1: stations/<name> existed when the fetch was planned (updated)
    QByteArray serverName;  // the bytes the list holds for name, as requested ("": its UTF-8)
};

// What a station-file transfer may take before it is given up as failed.
struct TransferLimits {
    long connectTimeoutMs = 10000;
    // Slower than lowSpeedBytes a second for lowSpeedSeconds: a station file of some
    // kilobytes outruns this by far, a server that trickles does not.
    long lowSpeedBytes = 256;
    long lowSpeedSeconds = 25;
    long wholeTransferMs = 180000;
    // A body may be as large as a station file can be, whatever size the list gives: the
    // list's size only says whether the local file is current.
    qint64 bodyCap = StationFileCap;
};
// The limits of every update's transfers (tests shorten them).
extern TransferLimits StationTransferLimits;

struct TCurlStream {
    std::unique_ptr<io::AtomicFile> stream;
    CURL* curl = nullptr;
    TStationFile file;
    qint64 received = 0;  // body bytes of this transfer so far
    qint64 cap = 0;       // the most it may have
    bool writeFailed = false;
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
    // One step of the transfers; each file that arrived whole and is saved under its
    // name is reported to `arrived` (the caller files it under new or updated). Returns
    // the number of running transfers.
    using Arrived = std::function<void(const TStationFile&)>;
    int process(const Arrived& arrived);
    int isFinished() const { return finished; }
    int Remaining() const { return remaining; }
    // Ends every transfer (a cut-off file is dropped with its temporary file), saves the
    // files that arrived whole (reported to `arrived`) and frees the handles.
    void Free(const Arrived& arrived = nullptr);

    // Files that did not arrive whole as a station (the server failed or sent something
    // else), and files that arrived but could not be written (a full disk).
    int NotFetched() const { return notFetched; }
    int NotSaved() const { return notSaved; }

    // How long one step may work before it hands the GUI thread back.
    static constexpr std::chrono::milliseconds StepBudget = io::GuiWaitSlice;
    // How long files that arrived may wait for their sync: what a power cut may cost.
    static constexpr std::chrono::seconds SaveInterval{2};

private:
    // Starts the next waiting file on the slot; false when none could be started.
    bool startFetch(TCurlStream& slot);
    bool Complete(TCurlStream& slot, int curlResult);
    // Takes the finished transfers; returns how many new ones it started.
    int TakeFinished();
    // Puts the files that arrived on the disk and under their names.
    void SaveArrived(const Arrived& arrived);

    struct ArrivedFile {
        std::unique_ptr<io::AtomicFile> file;  // finished, under its temporary name
        TStationFile station;
    };
    std::vector<ArrivedFile> unsaved;
    std::chrono::steady_clock::time_point lastSave = std::chrono::steady_clock::now();
    int notFetched = 0;
    int notSaved = 0;
    std::map<CURL*, TCurlStream> curlMap;
    std::deque<TStationFile> fileList;
    int remaining = 0;
    int finished = 0;
    CURLM* multi = nullptr;
    int active = 0;  // slots whose transfer is in the multi handle
    QString baseUrl;
};
