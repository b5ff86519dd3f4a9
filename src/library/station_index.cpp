#include "library/station_index.h"

#include "library/dyn_ram_stream.h"
#include "library/index_format.h"
#include "library/rebuild_progress.h"
#include "library/shared_zip_reader.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/gui/requesters.h"
#include "platform/io/text_codec.h"
#include "platform/io/zip_writer.h"

#include <QFileInfo>

int StationDataDirty = 0;

namespace {

const QString IndexWriteFailedText = QStringLiteral("Couldn't write to vlm.dat!");

// The index entry's lines, or nothing when the archive or its entry cannot be read
// or a line is refused.
std::optional<std::vector<IndexLine>> ReadIndexLines()
{
    ZipEntryStream.clear();
    if (SharedZipReader.Open(IndexFileName) != io::ZipStatus::Ok)
        return std::nullopt;
    io::ZipData entry = SharedZipReader.Extract(IndexEntryName);
    SharedZipReader.Close();
    if (!entry.ok())
        return std::nullopt;
    ZipEntryStream = std::move(entry.data);
    std::optional<std::vector<IndexLine>> lines = ParseIndexText(io::DecodeText(ZipEntryStream));
    // Parsed: the entry's bytes are not needed any more.
    ZipEntryStream.clear();
    return lines;
}

bool LoadFromIndexFile()
{
    const QFileInfo index(IndexFileName);
    if (!index.isFile() || index.size() == 0)
        return false;
    StationRecordArray.clear();
    const std::optional<std::vector<IndexLine>> lines = ReadIndexLines();
    if (!lines || qsizetype(lines->size()) != CountIndexedStationFiles(ListFolder(StationsFolder)))
        return false;
    trecord::Clear();
    StationRecordArray.reserve(lines->size());
    for (const IndexLine& line : *lines)
        trecord::Add(line.name, line.filename, line.genre, line.rating, line.fav);
    return true;
}

}  // namespace

int CountIndexedStationFiles(const QStringList& listing)
{
    return int(StationFilesOf(listing).size());
}

int LoadStationIndex()
{
    if (LoadFromIndexFile())
        return 1;
    ShowWindowForRebuild();
    RebuildStationIndex();
    return 0;
}

int SaveStationIndex()
{
    const std::unique_ptr<TDynRamStream> text = TDynRamStream::Create(nullptr, 0, 1, 1);
    for (const auto& [key, record] : StationRecordMap)
        text->Write(FormatIndexLine(*record));
    io::ZipWriter archive;
    const bool written = archive.Create(IndexFileName) == io::ZipStatus::Ok
        && archive.Add(IndexEntryName, text->Bytes()) == io::ZipStatus::Ok
        && archive.Close() == io::ZipStatus::Ok;
    if (!written) {
        gui::MessageWarning(IndexWriteFailedText);
        return 0;
    }
    return 1;
}
