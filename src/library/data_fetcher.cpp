#include "library/data_fetcher.h"

#include "library/curl_calls.h"
#include "library/library_logging.h"
#include "platform/io/zip_reader.h"

#include <algorithm>

TransferLimits StationTransferLimits;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int MaxWaitMs = 1000;
constexpr long FirstSuccess = 200;
constexpr long LastSuccess = 299;

size_t WriteBlock(char* data, size_t size, size_t count, void* user)
{
    auto* slot = static_cast<TCurlStream*>(user);
    const size_t bytes = size * count;
    slot->received += qint64(bytes);
    // A refused write ends the transfer as failed; so does a body past its cap, which
    // is no station file.
    if (slot->received > slot->cap)
        return 0;
    if (!slot->stream || !slot->stream->Write(QByteArrayView(data, qsizetype(bytes)))) {
        slot->writeFailed = true;
        return 0;
    }
    return bytes;
}

void SetTransferOptions(CURL* curl, const QByteArray& url, TCurlStream* slot)
{
    const TransferLimits& limits = StationTransferLimits;
    const auto setopt = Curl()->easySetopt;
    setopt(curl, CURLOPT_URL, url.constData());
    setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
    setopt(curl, CURLOPT_WRITEDATA, slot);
    setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // The empty text turns off any proxy, the environment's too.
    setopt(curl, CURLOPT_PROXY, "");
    setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    setopt(curl, CURLOPT_TIMEOUT_MS, limits.wholeTransferMs);
    // A declared length past the cap is refused before any byte is written.
    setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(slot->cap));
}

// What the index would read: a zip archive with a readable station_id.txt.
bool IsStationArchive(const QString& path)
{
    io::ZipReader reader;
    return reader.Open(path) == io::ZipStatus::Ok && reader.Extract(StationIdEntry, StationIdEntryCap).ok();
}

QByteArray RequestName(const TStationFile& file)
{
    return file.serverName.isEmpty() ? file.name.toUtf8() : file.serverName;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, MaxWaitMs));
}

}  // namespace

TDataFetcher::~TDataFetcher()
{
    Free();
}

void TDataFetcher::Load(const std::vector<TStationFile>& files, const QString& url)
{
    baseUrl = url;
    if (!Curl())
        return;
    for (const TStationFile& f : files) {
        fileList.push_back(f);
        ++remaining;
    }
    multi = Curl()->multiInit();
    const int slotCount = std::min(maxConnections, remaining);
    for (int i = 0; i < slotCount; ++i) {
        CURL* curl = Curl()->easyInit();
        if (!curl)
            break;
        TCurlStream& slot = curlMap[curl];
        slot.curl = curl;
        startFetch(slot);
    }
}

bool TDataFetcher::startFetch(TCurlStream& slot)
{
    while (!fileList.empty()) {
        slot.file = fileList.front();
        fileList.pop_front();
        --remaining;
        const QString path = StationFilePath(slot.file.name);
        slot.stream = std::make_unique<io::AtomicFile>();
        slot.received = 0;
        slot.cap = StationTransferLimits.bodyCap;
        slot.writeFailed = false;
        // A file that cannot be written is passed over; the next one takes the slot.
        if (path.isEmpty() || !slot.stream->Open(path, io::PartName::Short)) {
            ++notSaved;
            continue;
        }
        const QByteArray url = baseUrl.toLatin1() + "stations/" + RequestName(slot.file).toPercentEncoding();
        SetTransferOptions(slot.curl, url, &slot);
        if (Curl()->multiAddHandle(multi, slot.curl) != CURLM_OK) {
            slot.stream->Abandon();
            ++notFetched;
            continue;
        }
        ++active;
        return true;
    }
    slot.stream.reset();
    return false;
}

// Only a whole transfer with a 2xx answer that is a station archive replaces the
// station file: an error page or other bytes under 200 must not replace a station.
// Such a file waits, closed, for SaveArrived.
bool TDataFetcher::Complete(TCurlStream& slot, int curlResult)
{
    long status = 0;
    Curl()->easyGetinfo(slot.curl, CURLINFO_RESPONSE_CODE, &status);
    const bool whole = curlResult == CURLE_OK && status >= FirstSuccess && status <= LastSuccess;
    if (whole && IsStationArchive(slot.stream->WrittenPath())) {
        if (!slot.stream->Finish()) {
            ++notSaved;
            return false;
        }
        unsaved.push_back({std::move(slot.stream), slot.file});
        return true;
    }
    qCDebug(lcLibrary, "station file %s not replaced: %s, HTTP status %ld", qUtf8Printable(slot.file.name),
            Curl()->easyStrerror(CURLcode(curlResult)), status);
    ++(slot.writeFailed ? notSaved : notFetched);
    slot.stream->Abandon();
    return false;
}

int TDataFetcher::TakeFinished()
{
    int started = 0;
    int queued = 0;
    while (CURLMsg* message = Curl()->multiInfoRead(multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* curl = message->easy_handle;
        const CURLcode result = message->data.result;
        const auto it = curlMap.find(curl);
        Curl()->multiRemoveHandle(multi, curl);
        if (it == curlMap.end())
            continue;
        --active;
        TCurlStream& slot = it->second;
        Complete(slot, result);
        if (remaining > 0 && startFetch(slot))
            ++started;
    }
    return started;
}

// One sync of the file system for the whole batch, then the renames, then the folder's
// entries: no station file stands under its name before its bytes are on the disk.
void TDataFetcher::SaveArrived(const Arrived& arrived)
{
    lastSave = Clock::now();
    if (unsaved.empty())
        return;
    const bool onDisk = io::SyncFolder(StationsFolder);
    if (!onDisk)
        qCDebug(lcLibrary, "station files not saved: the sync of %s failed", qUtf8Printable(StationsFolder));
    std::vector<TStationFile> saved;
    for (ArrivedFile& a : unsaved) {
        if (onDisk && a.file->Rename())
            saved.push_back(a.station);
        else
            ++notSaved;
        a.file->Abandon();
    }
    unsaved.clear();
    if (!saved.empty() && !io::FlushFolder(StationsFolder))
        qCDebug(lcLibrary, "the names of the new station files may be lost in a power cut");
    if (arrived)
        for (const TStationFile& f : saved)
            arrived(f);
}

// One step works in rounds (perform, wait for the sockets, take what finished and start
// the next files) until its budget is spent or nothing runs, so that the files move at
// the speed of the server and not at that of the timer ticks that call the step.
int TDataFetcher::process(const Arrived& arrived)
{
    finished = 1;
    if (!multi)
        return 0;
    const Clock::time_point deadline = Clock::now() + StepBudget;
    int running = 0;
    for (;;) {
        if (Curl()->multiPerform(multi, &running) != CURLM_OK)
            break;
        const int started = TakeFinished();
        if (active == 0 || Clock::now() >= deadline)
            break;
        if (started == 0 && Curl()->multiWait(multi, nullptr, 0, MillisecondsLeft(deadline), nullptr) != CURLM_OK)
            break;
    }
    if (active > 0)
        finished = 0;
    if (active == 0 || Clock::now() - lastSave >= SaveInterval)
        SaveArrived(arrived);
    return active > 0 ? std::max(running, 1) : 0;
}

void TDataFetcher::Free(const Arrived& arrived)
{
    for (auto& [curl, slot] : curlMap) {
        if (multi)
            Curl()->multiRemoveHandle(multi, curl);
        Curl()->easyCleanup(curl);
        if (slot.stream)
            slot.stream->Abandon();
    }
    curlMap.clear();
    active = 0;
    if (multi)
        Curl()->multiCleanup(multi);
    multi = nullptr;
    SaveArrived(arrived);
}
