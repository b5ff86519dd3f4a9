/*
 * Gives each ZipStatus a fixed English text for logs and messages, so callers can report a failure
 * without a table of their own.
 */
#include "platform/io/zip_status.h"

namespace io {

QString ZipStatusText(ZipStatus status)
{
    switch (status) {
    case ZipStatus::Ok:
        return QStringLiteral("OK");
    case ZipStatus::NotOpen:
        return QStringLiteral("No archive is open");
    case ZipStatus::OpenFailed:
        return QStringLiteral("Not a readable zip archive");
    case ZipStatus::NotFound:
        return QStringLiteral("Entry not found");
    case ZipStatus::TooLarge:
        return QStringLiteral("Entry too large");
    case ZipStatus::Encrypted:
        return QStringLiteral("Entry is encrypted");
    case ZipStatus::Corrupt:
        return QStringLiteral("Entry data is corrupt");
    case ZipStatus::WriteFailed:
        return QStringLiteral("Could not write the file");
    case ZipStatus::BadName:
        return QStringLiteral("Invalid entry name");
    }
    // Reached only by a value outside the named enumerators, since each named case returns inside
    // the switch.
    return QStringLiteral("Unknown zip error");
}

}  // namespace io
