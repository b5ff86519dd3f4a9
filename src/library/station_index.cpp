/*
 * Loads the station index at start-up, either from a read already running on a worker thread or by
 * reading the file on the spot, and rebuilds the library when the read is not trusted; at exit it
 * saves the index as one zip entry. ReadInBackground holds the single future that the start, wait
 * and take steps share, so LoadStationIndex uses the worker's result only when
 * StartStationIndexReadInBackground ran first.
 */
#include "library/station_index.h"

#include "library/dyn_ram_stream.h"
#include "library/index_format.h"
#include "library/index_read.h"
#include "library/rebuild_progress.h"
#include "library/station_count.h"
#include "platform/gui/requesters.h"
#include "platform/io/heap_pages.h"
#include "platform/io/zip_writer.h"

#include <QFile>

#include <future>

int StationDataDirty = 0;

namespace {

const QString IndexWriteFailedText = QStringLiteral("Couldn't write to vlm.dat!");

// The read begun beside the window's build; taken by the start-up's LoadStationIndex.
std::future<IndexRead>& ReadInBackground()
{
    static std::future<IndexRead> read;
    return read;
}

IndexRead TakeIndexRead()
{
    std::future<IndexRead>& started = ReadInBackground();
    // get() leaves the future invalid, so a second load reads the file itself instead of touching
    // a spent future.
    return started.valid() ? started.get() : ReadStationIndexFile();
}

}  // namespace

void StartStationIndexReadInBackground()
{
    ReadInBackground() = std::async(std::launch::async, [] {
        io::AskHugePagesForThisThreadsHeap();
        return ReadStationIndexFile();
    });
}

void FinishStationIndexRead()
{
    // wait rather than get leaves the result in the future for LoadStationIndex to take later.
    if (ReadInBackground().valid())
        ReadInBackground().wait();
}

void MarkStationDataChanged()
{
    StationDataDirty = 1;
    QFile::remove(IndexFileName);
    ForgetStationCount();
}

int LoadStationIndex()
{
    IndexRead read = TakeIndexRead();
    if (read.trusted) {
        TakeStationCollections(std::move(read.records));
        return 1;
    }
    ShowWindowForRebuild();
    RebuildStationIndex();
    return 0;
}

int SaveStationIndex()
{
    const std::unique_ptr<TDynRamStream> text = TDynRamStream::Create(nullptr, 0, 1, 1);
    text->Write(IndexEntryBytes());
    io::ZipWriter archive;
    // The && chain stops at the first failing step, so Add runs only after Create succeeds and
    // Close only after Add succeeds.
    const bool written = archive.Create(IndexFileName) == io::ZipStatus::Ok
        && archive.Add(IndexEntryName, text->Bytes()) == io::ZipStatus::Ok && archive.Close() == io::ZipStatus::Ok;
    if (!written) {
        gui::MessageWarning(IndexWriteFailedText);
        return 0;
    }
    return 1;
}
