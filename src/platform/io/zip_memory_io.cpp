/*
 * Implements minizip's I/O callbacks over a ZipMemoryBuffer. The opaque pointer carries the buffer
 * and open returns it as the stream, so every later callback works on its bytes and position. A
 * write past the size limit sets `failed`, which the error callback then reports.
 */
#include "platform/io/zip_memory_io.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace io {
namespace {

// QByteArray holds at most this many bytes; an archive never grows past it.
constexpr qint64 kMaxBufferSize = std::numeric_limits<int>::max() / 2;

ZipMemoryBuffer* Buffer(voidpf stream)
{
    return static_cast<ZipMemoryBuffer*>(stream);
}

voidpf OpenMemory(voidpf opaque, const void* /*filename*/, int mode)
{
    auto* buffer = static_cast<ZipMemoryBuffer*>(opaque);
    // Only create mode clears the bytes, so a read opens the archive it was given; every open
    // resets the position and the failure flag.
    if (mode & ZLIB_FILEFUNC_MODE_CREATE)
        buffer->bytes.clear();
    buffer->position = 0;
    buffer->failed = false;
    return buffer;
}

uLong ReadMemory(voidpf, voidpf stream, void* out, uLong size)
{
    ZipMemoryBuffer* buffer = Buffer(stream);
    // Never negative, so a read at or past the end returns 0 bytes.
    const qint64 available = std::max<qint64>(0, buffer->bytes.size() - buffer->position);
    const qint64 count = std::min<qint64>(available, static_cast<qint64>(size));
    if (count > 0)
        std::memcpy(out, buffer->bytes.constData() + buffer->position, static_cast<size_t>(count));
    buffer->position += count;
    return static_cast<uLong>(count);
}

uLong WriteMemory(voidpf, voidpf stream, const void* data, uLong size)
{
    ZipMemoryBuffer* buffer = Buffer(stream);
    // With 12 bytes held and position 10, a 5-byte write gives end 15 and grows the buffer to 15;
    // a write in the middle overwrites bytes without growing anything.
    const qint64 end = buffer->position + static_cast<qint64>(size);
    if (end > kMaxBufferSize) {
        // Returning 0 makes minizip see a short write, and `failed` also reports it through
        // ErrorMemory.
        buffer->failed = true;
        return 0;
    }
    if (end > buffer->bytes.size())
        buffer->bytes.resize(end);
    std::memcpy(buffer->bytes.data() + buffer->position, data, size);
    buffer->position = end;
    return size;
}

ZPOS64_T TellMemory(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(Buffer(stream)->position);
}

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    ZipMemoryBuffer* buffer = Buffer(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = buffer->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = buffer->bytes.size();
        break;
    default:
        return -1;
    }
    // Positions past the end are refused: minizip never needs them, and a
    // corrupt directory pointing there must fail rather than read garbage.
    if (offset > static_cast<ZPOS64_T>(buffer->bytes.size()))
        return -1;
    // A SEEK_CUR from 100 by 50 on 120 bytes targets 150 and is refused; a seek to exactly the end
    // is allowed.
    const qint64 target = base + static_cast<qint64>(offset);
    if (target > buffer->bytes.size())
        return -1;
    buffer->position = target;
    return 0;
}

int CloseMemory(voidpf, voidpf)
{
    // The buffer belongs to the caller, so closing has nothing to release.
    return 0;
}

int ErrorMemory(voidpf, voidpf stream)
{
    return Buffer(stream)->failed ? 1 : 0;
}

}  // namespace

void FillMemoryFileFunctions(zlib_filefunc64_def& functions, ZipMemoryBuffer& buffer)
{
    functions.zopen64_file = OpenMemory;
    functions.zread_file = ReadMemory;
    functions.zwrite_file = WriteMemory;
    functions.ztell64_file = TellMemory;
    functions.zseek64_file = SeekMemory;
    functions.zclose_file = CloseMemory;
    functions.zerror_file = ErrorMemory;
    // This is the pointer OpenMemory receives as `opaque`, which is why `buffer` must outlive the
    // handle.
    functions.opaque = &buffer;
}

}  // namespace io
