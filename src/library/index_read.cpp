#include "library/index_read.h"

#include "library/index_format.h"
#include "library/library_logging.h"
#include "library/station_count.h"
#include "platform/io/text_codec.h"
#include "platform/io/zip_reader.h"

#include <QFileInfo>

#include <optional>

namespace {

// The index entry's text; nothing when the archive or its entry cannot be read. An
// empty entry is an index of no stations. A reader of its own: the program's shared
// one belongs to the GUI thread.
std::optional<QString> ReadIndexText()
{
    io::ZipReader archive;
    if (archive.Open(IndexFileName) != io::ZipStatus::Ok)
        return std::nullopt;
    const io::ZipData entry = archive.Extract(IndexEntryName);
    archive.Close();
    if (!entry.ok())
        return std::nullopt;
    return io::DecodeText(entry.data);
}

}  // namespace

IndexRead ReadStationIndexFile()
{
    IndexRead read;
    const QFileInfo index(IndexFileName);
    if (!index.isFile() || index.size() == 0) {
        // Wherever vlm.dat was removed (quick start off, a new build, the first-run
        // download), the remembered count goes with it at the next start.
        ForgetStationCount();
        return read;
    }
    const std::optional<QString> text = ReadIndexText();
    if (!text)
        return read;
    const qsizetype lines = IndexLineCount(*text);
    if (const qsizetype files = CountStationFilesRemembering().count; lines != files) {
        qCDebug(lcLibrary, "%s not used: %lld lines for %lld station files", qUtf8Printable(IndexFileName),
                qlonglong(lines), qlonglong(files));
        return read;
    }
    read.records.array.reserve(size_t(lines));
    StationRecordBlock block{size_t(lines)};
    // A refused line distrusts the whole index.
    read.trusted = ForEachIndexLine(*text, [&read, &block](IndexLine& line) {
        AddRecordTo(read.records, block, std::move(line.name), std::move(line.filename), line.genre, line.rating,
                    line.fav);
    });
    if (!read.trusted)
        qCDebug(lcLibrary, "%s not used: a line of it is refused", qUtf8Printable(IndexFileName));
    return read;
}
