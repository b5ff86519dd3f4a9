// Results of the zip layer: every failure is a value the caller checks.
#pragma once

#include <QByteArray>
#include <QString>

namespace io {

enum class ZipStatus {
    Ok,
    NotOpen,      // no archive is open
    OpenFailed,   // the file is missing, not a regular file, or not a zip archive
    NotFound,     // no entry of that name
    TooLarge,     // the entry is larger than the caller's cap
    Encrypted,    // the entry needs a password
    Corrupt,      // the entry's data does not inflate or fails its CRC
    WriteFailed,  // the output file could not be written or renamed
    BadName,      // an entry name that cannot be stored
};

// English text for logs and messages.
QString ZipStatusText(ZipStatus status);

// A whole entry extracted to memory.
struct ZipData {
    ZipStatus status = ZipStatus::NotOpen;
    QByteArray data;
    bool ok() const { return status == ZipStatus::Ok; }
};

}  // namespace io
