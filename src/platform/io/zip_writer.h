// Writes a new zip archive: entries from memory, deflated at the default
// level, no encryption. Create() opens the temporary file beside <path> at once
// (atomic_file.h; so an unwritable folder fails there); the archive is built in
// memory, written on Close() and only then renamed onto <path>, so a failed write
// keeps the old file.
#pragma once

#include "platform/io/atomic_file.h"
#include "platform/io/zip_status.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

namespace io {

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();  // abandons an archive that was not closed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts a new archive for `path` (an existing file is replaced on Close).
    ZipStatus Create(const QString& path, PartName partName = PartName::Suffixed);
    ZipStatus Add(QStringView name, QByteArrayView data);
    ZipStatus Close();
    void Abandon();
    bool IsOpen() const;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

}  // namespace io
