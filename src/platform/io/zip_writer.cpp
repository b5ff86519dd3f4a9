/*
 * Builds a zip archive in memory and then puts it on disk through an atomic file. Create opens the
 * temporary output file and points minizip's file functions at an in-memory buffer; each Add
 * deflates one entry into that buffer; Close finishes the archive, writes the buffer to the
 * temporary file and commits it onto the path. Archive keeps the minizip handle, the buffer and
 * the output file together, so dropping it (Abandon, a failed Create, the destructor) discards the
 * whole attempt.
 */
#include "platform/io/zip_writer.h"

#include "platform/io/atomic_file.h"
#include "platform/io/zip_memory_io.h"

#include <QDateTime>

#include <minizip/zip.h>

namespace io {
namespace {

// The zip format stores a name's length in 16 bits.
constexpr qsizetype kMaxNameBytes = 65535;
// General purpose flag bit 11, which marks the entry name as UTF-8.
constexpr uLong kFlagUtf8Names = 0x0800;
constexpr uLong kVersionMadeBy = 0;               // MS-DOS attributes, as plain archivers write
constexpr qsizetype kMaxEntryBytes = 0x7fffffff;  // minizip takes an unsigned int length

bool IsAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

zip_fileinfo NowFileInfo()
{
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(now.time().second());
    info.tmz_date.tm_min = static_cast<uInt>(now.time().minute());
    info.tmz_date.tm_hour = static_cast<uInt>(now.time().hour());
    info.tmz_date.tm_mday = static_cast<uInt>(now.date().day());
    info.tmz_date.tm_mon = static_cast<uInt>(now.date().month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(now.date().year());
    return info;
}

}  // namespace

struct ZipWriter::Archive {
    zipFile handle = nullptr;
    ZipMemoryBuffer memory;
    AtomicFile file;
    // The body runs before the members are destroyed, so an unclosed handle can still write its
    // end into memory.
    ~Archive()
    {
        if (handle)
            zipClose(handle, nullptr);
    }
};

ZipWriter::ZipWriter() = default;
ZipWriter::~ZipWriter() = default;

ZipStatus ZipWriter::Create(const QString& path, PartName partName)
{
    // Any unfinished archive is discarded first; archive_ is set only once both steps succeed, so
    // a failed Create leaves the writer closed.
    Abandon();
    auto archive = std::make_unique<Archive>();
    if (!archive->file.Open(path, partName))
        return ZipStatus::WriteFailed;
    zlib_filefunc64_def functions;
    FillMemoryFileFunctions(functions, archive->memory);
    archive->handle = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive->handle)
        return ZipStatus::WriteFailed;
    archive_ = std::move(archive);
    return ZipStatus::Ok;
}

ZipStatus ZipWriter::Add(QStringView name, QByteArrayView data)
{
    if (!archive_)
        return ZipStatus::NotOpen;
    const bool ascii = IsAscii(name);
    // ASCII names give the same bytes either way and are stored without the UTF-8 flag.
    const QByteArray encoded = ascii ? name.toLatin1() : name.toUtf8();
    // minizip takes the name as a C string, so an embedded NUL would cut it short.
    if (encoded.isEmpty() || encoded.size() > kMaxNameBytes || encoded.contains('\0'))
        return ZipStatus::BadName;
    if (data.size() > kMaxEntryBytes)
        return ZipStatus::TooLarge;
    const zip_fileinfo info = NowFileInfo();
    if (zipOpenNewFileInZip4_64(archive_->handle, encoded.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                nullptr, 0, kVersionMadeBy, ascii ? 0 : kFlagUtf8Names, 0)
        != ZIP_OK)
        return ZipStatus::WriteFailed;
    const int written = data.isEmpty()
        ? ZIP_OK
        : zipWriteInFileInZip(archive_->handle, data.data(), static_cast<unsigned>(data.size()));
    // The entry is closed even when the write failed, so the handle is ready for the next Add or
    // Close.
    const int closed = zipCloseFileInZip(archive_->handle);
    return written == ZIP_OK && closed == ZIP_OK ? ZipStatus::Ok : ZipStatus::WriteFailed;
}

ZipStatus ZipWriter::Close()
{
    if (!archive_)
        return ZipStatus::NotOpen;
    // Moving the archive out closes the writer whatever the outcome.
    const std::unique_ptr<Archive> archive = std::move(archive_);
    const int closed = zipClose(archive->handle, nullptr);
    archive->handle = nullptr;
    const bool built = closed == ZIP_OK && !archive->memory.failed;
    return built && archive->file.Write(archive->memory.bytes) && archive->file.Commit() ? ZipStatus::Ok
                                                                                         : ZipStatus::WriteFailed;
}

void ZipWriter::Abandon()
{
    archive_.reset();
}

bool ZipWriter::IsOpen() const
{
    return archive_ != nullptr;
}

}  // namespace io
