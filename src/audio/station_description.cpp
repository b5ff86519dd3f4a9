#include "audio/station_description.h"

#include "audio/audio_logging.h"
#include "library/shared_zip_reader.h"
#include "library/station_file.h"
#include "platform/io/picture.h"
#include "platform/io/text_codec.h"
#include "platform/io/text_number.h"

#include <algorithm>

namespace {

const QString LogoEntry = QStringLiteral("station_ico.png");
// A logo is shown at 274 x 87; a few megabytes is far more than any real one.
constexpr qint64 LogoEntryCap = 4 * 1024 * 1024;
constexpr int HomepageLine = 1;
constexpr int CountLine = 3;
constexpr int FirstUrlLine = 4;

}  // namespace

StationDescription ParseStationDescription(const QByteArray& stationId)
{
    const QStringList lines = io::DecodeText(stationId).split(QStringLiteral("\r\n"));
    StationDescription d;
    if (lines.size() > HomepageLine)
        d.homepage = lines[HomepageLine];
    if (lines.size() > CountLine)
        d.urlCount = std::min(io::ReadLeadingInt(lines[CountLine]), MaxStationUrls);
    // The URLs are the lines after the count line, by their place and not by counting
    // non-empty lines from the top: an empty homepage or name line must not push the
    // first URL out of the list.
    for (qsizetype k = FirstUrlLine; k < lines.size() && d.urls.size() < d.urlCount; ++k)
        if (!lines[k].isEmpty())
            d.urls.append(lines[k]);
    return d;
}

std::optional<StationFileContent> ReadStationFile(const QString& path)
{
    if (SharedZipReader.Open(path) != io::ZipStatus::Ok) {
        SharedZipReader.Close();
        return std::nullopt;
    }
    StationFileContent content;
    const io::ZipData logo = SharedZipReader.Extract(LogoEntry, LogoEntryCap);
    if (logo.ok()) {
        if (const std::optional<io::Picture> picture = io::DecodePicture(logo.data, {.maxPixels = LogoPixelCap}))
            content.logo = io::ToQImage(*picture);
        else
            qCDebug(lcAudio, "the logo of %s refused", qUtf8Printable(path));
    }
    const io::ZipData stationId = SharedZipReader.Extract(StationIdEntry, StationIdEntryCap);
    if (stationId.ok())
        content.description = ParseStationDescription(stationId.data);
    SharedZipReader.Close();
    return content;
}
