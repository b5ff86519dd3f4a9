#include "library/station_index.h"

#include "library/dyn_ram_stream.h"
#include "library/index_format.h"
#include "library/rebuild_progress.h"
#include "library/shared_zip_reader.h"
#include "library/station_count.h"
#include "library/station_file.h"
#include "library/station_record.h"
#include "platform/gui/requesters.h"
#include "platform/io/text_codec.h"
#include "platform/io/zip_writer.h"

#include <QFileInfo>

int StationDataDirty = 0;

namespace {

const QString IndexWriteFailedText = QStringLiteral("Couldn't write to vlm.dat!");

// The index entry's text; empty when the archive or its entry cannot be read.
QString ReadIndexText()
{
    ZipEntryStream.clear();
    if (SharedZipReader.Open(IndexFileName) != io::ZipStatus::Ok)
        return {};
    io::ZipData entry = SharedZipReader.Extract(IndexEntryName);
    SharedZipReader.Close();
    if (!entry.ok())
        return {};
    ZipEntryStream = std::move(entry.data);
    QString text = io::DecodeText(ZipEntryStream);
    // Decoded: the entry's bytes are not needed any more.
    ZipEntryStream.clear();
    return text;
}

bool LoadFromIndexFile()
{
    const QFileInfo index(IndexFileName);
    if (!index.isFile() || index.size() == 0) {
        // Wherever vlm.dat was removed (quick start off, a new build, the first-run
        // download), the remembered count goes with it at the next start.
        ForgetStationCount();
        return false;
    }
    StationRecordArray.clear();
    const QString text = ReadIndexText();
    const qsizetype lines = IndexLineCount(text);
    if (text.isEmpty() || lines != CountIndexedStationFiles())
        return false;
    trecord::Clear();
    StationRecordArray.reserve(size_t(lines));
    StationRecordBlock records{size_t(lines)};
    // A refused line distrusts the whole index; the rebuild starts from empty collections.
    return ForEachIndexLine(text, [&records](IndexLine& line) {
        trecord::Add(records, std::move(line.name), std::move(line.filename), line.genre, line.rating, line.fav);
    });
}

}  // namespace

int CountIndexedStationFiles()
{
    return CountStationFilesRemembering().count;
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
    text->Write(IndexEntryBytes());
    io::ZipWriter archive;
    const bool written = archive.Create(IndexFileName) == io::ZipStatus::Ok
        && archive.Add(IndexEntryName, text->Bytes()) == io::ZipStatus::Ok && archive.Close() == io::ZipStatus::Ok;
    if (!written) {
        gui::MessageWarning(IndexWriteFailedText);
        return 0;
    }
    return 1;
}
