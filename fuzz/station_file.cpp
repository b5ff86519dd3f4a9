// A station file from outside: its station_id.txt and logo (the input's first two
// pieces, cut at a NUL) in an archive, read as playing and the index rebuild read it,
// and the description's lines with their URL list.
#include "fuzz_support.h"

#include "audio/station_description.h"
#include "library/shared_zip_reader.h"
#include "library/station_file.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterScratchFolder();
    QDir().mkdir(QStringLiteral("stations"));
    const QList<QByteArray> pieces = fuzz::Pieces(data, size, 2);
    ParseStationDescription(pieces[0]);
    if (!fuzz::WriteZip(QStringLiteral("stations/x.vlm"),
                        {{StationIdEntry, pieces[0]}, {QStringLiteral("station_ico.png"), pieces[1]}}))
        return 0;
    ReadStationFile(QStringLiteral("stations/x.vlm"));
    ReadStationHeader(SharedZipReader, u"x.vlm");
    return 0;
}
