#pragma once
// What playing needs from a station file: its logo and, from "station_id.txt", the
// homepage, the number of stream URLs and the URLs themselves.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Real stations list a handful of stream URLs; each one tried costs a probe and up to ten
// seconds of connect wait, so a count line cannot make the program try more than this.
inline constexpr int MaxStationUrls = 64;

struct StationDescription {
    QString homepage;  // line 2
    int urlCount = 0;  // the number line 4 begins with (0 without a fourth line), at most MaxStationUrls
    QStringList urls;  // the non-empty lines after line 4, at most urlCount of them
};

// station_id.txt's text (decoded by its byte-order mark) split at CR LF.
StationDescription ParseStationDescription(const QByteArray& stationId);

struct StationFileContent {
    QImage logo;                                    // null when the file has none that decodes
    std::optional<StationDescription> description;  // nothing when the entry cannot be read
};

// Opens stations/<file> with the shared reader, reads both entries and closes it again.
// Nothing when the archive does not open.
std::optional<StationFileContent> ReadStationFile(const QString& path);
