// minizip file functions over a QByteArray held in memory.
// Reading serves an archive from bytes; writing builds a new archive in
// memory (minizip seeks back to patch local headers, so writes may overwrite).
#pragma once

#include <QByteArray>
#include <minizip/ioapi.h>

namespace io {

struct ZipMemoryBuffer {
    QByteArray bytes;
    qint64 position = 0;
    bool failed = false;
};

// Fills `functions` so that minizip reads and writes `buffer`; the buffer
// must outlive the archive handle.
void FillMemoryFileFunctions(zlib_filefunc64_def& functions, ZipMemoryBuffer& buffer);

}  // namespace io
