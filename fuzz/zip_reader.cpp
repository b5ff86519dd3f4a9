// Any bytes as a zip archive: the directory, look-ups by name and every entry
// extracted under a cap.
#include "fuzz_support.h"

#include "platform/io/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    io::ZipReader reader;
    if (reader.OpenBytes(fuzz::Bytes(data, size)) != io::ZipStatus::Ok)
        return 0;
    const QList<io::ZipEntry> entries = reader.Entries();
    for (const io::ZipEntry& entry : entries) {
        reader.Find(entry.name);
        reader.ContainsExactly(entry.name.toUpper());
        reader.Extract(entry.name, 1024 * 1024);
    }
    reader.Extract(u"station_id.txt");
    return 0;
}
