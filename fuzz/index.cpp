// The station index vlm.dat as the start-up load reads it: the archive, its entry
// decoded by its mark, the line count and every line filed as a record.
#include "fuzz_support.h"

#include "library/index_format.h"
#include "library/station_record.h"
#include "platform/io/text_codec.h"
#include "platform/io/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterScratchFolder();
    const QByteArray entry = fuzz::Bytes(data, size);
    if (!fuzz::WriteZip(IndexFileName, {{IndexEntryName, entry}}))
        return 0;
    io::ZipReader reader;
    if (reader.Open(IndexFileName) != io::ZipStatus::Ok)
        return 0;
    const io::ZipData extracted = reader.Extract(IndexEntryName);
    reader.Close();
    const QString text = io::DecodeText(extracted.data);
    IndexLineCount(text);
    trecord::Clear();
    StationRecordArray.clear();
    ForEachIndexLine(text, [](const IndexLine& line) {
        if (const StationRecord record = trecord::Add(line.name, line.filename, line.genre, line.rating, line.fav))
            FormatIndexLine(*record);
    });
    return 0;
}
