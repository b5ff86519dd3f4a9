/*
 * Reads zip archives from a file or from bytes through minizip. Open and OpenBytes build an
 * Archive, and ReadDirectory records each entry's metadata in entries_ and its position in
 * Archive::positions at the same index. Extract and ExtractToFile find an entry by name with
 * Locate, then Inflate seeks to the stored position and streams chunks into a sink under a size
 * cap. An empty archive is accepted with no minizip handle at all. Close drops the archive and the
 * entry list together.
 */
#include "platform/io/zip_reader.h"

#include "platform/io/atomic_file.h"
#include "platform/io/io_logging.h"
#include "platform/io/zip_memory_io.h"

#include <QFile>
#include <QFileInfo>

#include <minizip/unzip.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace io {
namespace {

constexpr qsizetype kMaxEntries = 65535;
constexpr uLong kMaxNameBytes = 65535;  // the format's 16-bit name length
constexpr unsigned kChunkBytes = 64 * 1024;
// Caps the up-front reservation so that a large declared size does not allocate it all at once: an
// entry declaring 50 MB reserves 1 MB.
constexpr qint64 kMaxReserve = 1024 * 1024;
constexpr uLong kFlagEncrypted = 0x0001;
constexpr uLong kFlagUtf8Names = 0x0800;

// The fixed part of the end record is 22 bytes, and its 16-bit comment length sits at offset 20.
constexpr qsizetype kEndRecordBytes = 22;
constexpr qsizetype kCommentLengthAt = 20;

// minizip never finds an end record at offset 0, so it cannot open an
// archive without entries; such an archive is that record and its comment.
bool IsEmptyArchive(const QByteArray& bytes)
{
    if (bytes.size() < kEndRecordBytes || !bytes.startsWith("PK\x05\x06"))
        return false;
    // The comment length is read as little-endian: bytes 0x10 0x00 give 16.
    const auto commentLength = static_cast<unsigned char>(bytes[kCommentLengthAt])
        | static_cast<unsigned char>(bytes[kCommentLengthAt + 1]) << 8;
    // The whole input must be exactly the record plus its comment, and the sixteen bytes after the
    // signature must all be zero.
    return bytes.size() == kEndRecordBytes + commentLength
        && QByteArrayView(bytes).sliced(4, 16) == QByteArrayView("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
}

bool IsEmptyArchiveFile(const QString& path)
{
    QFile file(path);
    // The size check comes first, so a large file is never read whole just to be refused.
    return file.size() <= kEndRecordBytes + 0xffff && file.open(QIODevice::ReadOnly) && IsEmptyArchive(file.readAll());
}

QString DecodeEntryName(const QByteArray& raw, uLong flags)
{
    return (flags & kFlagUtf8Names) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
}

// An entry that is there but cannot be read is worth a line; a missing one is an answer.
ZipStatus Logged(ZipStatus status, const QString& archive, QStringView entry)
{
    // Ok and NotFound pass silently; every other status is logged and then returned unchanged.
    if (status != ZipStatus::Ok && status != ZipStatus::NotFound)
        qCDebug(lcIo).noquote() << "entry" << entry << "of" << archive << "unreadable:" << ZipStatusText(status);
    return status;
}

}  // namespace

// The destructor body closes the handle before the members are destroyed, so `memory` still exists
// while minizip closes over it.
struct ZipReader::Archive {
    QString name;  // the path, for the diagnostics
    unzFile handle = nullptr;
    ZipMemoryBuffer memory;
    // Holds one position per entry, at the same index as entries_.
    std::vector<unz64_file_pos> positions;
    ~Archive()
    {
        if (handle)
            unzClose(handle);
    }
};

ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;

ZipStatus ZipReader::Open(const QString& path)
{
    // Closing first leaves no old entries behind if this open fails.
    Close();
    // A FIFO or device under an archive's name would block or never end.
    if (!QFileInfo(path).isFile()) {
        qCDebug(lcIo, "archive %s unreadable: not a file", qUtf8Printable(path));
        return ZipStatus::OpenFailed;
    }
    auto archive = std::make_unique<Archive>();
    archive->name = path;
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    const QByteArray encoded = QFile::encodeName(path);
    archive->handle = unzOpen2_64(encoded.constData(), &functions);
    // A null handle is accepted only for an empty archive: archive_ then has no handle, and
    // ReadDirectory returns Ok with no entries.
    if (!archive->handle && !IsEmptyArchiveFile(path)) {
        qCDebug(lcIo, "archive %s unreadable: no zip directory", qUtf8Printable(path));
        return ZipStatus::OpenFailed;
    }
    // archive_ must be set before ReadDirectory, which works through it.
    archive_ = std::move(archive);
    return ReadDirectory();
}

ZipStatus ZipReader::OpenBytes(QByteArray bytes)
{
    Close();
    auto archive = std::make_unique<Archive>();
    archive->name = QStringLiteral("(in memory)");
    // The bytes live inside the heap-held Archive, so the address given to the callbacks stays the
    // same when the unique_ptr moves into archive_.
    archive->memory.bytes = std::move(bytes);
    zlib_filefunc64_def functions;
    FillMemoryFileFunctions(functions, archive->memory);
    // OpenMemory ignores the file name; this string is never read.
    archive->handle = unzOpen2_64("memory", &functions);
    if (!archive->handle && !IsEmptyArchive(archive->memory.bytes)) {
        qCDebug(lcIo, "archive %s unreadable: no zip directory", qUtf8Printable(archive->name));
        return ZipStatus::OpenFailed;
    }
    archive_ = std::move(archive);
    return ReadDirectory();
}

void ZipReader::Close()
{
    archive_.reset();
    entries_.clear();
}

bool ZipReader::IsOpen() const
{
    return archive_ != nullptr;
}

ZipStatus ZipReader::ReadDirectory()
{
    // An archive without entries is valid (an index of no stations), but
    // minizip cannot step to a first entry in it.
    unz_global_info64 global{};
    // No handle means the empty archive accepted above.
    if (!archive_->handle || (unzGetGlobalInfo64(archive_->handle, &global) == UNZ_OK && global.number_entry == 0))
        return ZipStatus::Ok;
    std::vector<char> name(kMaxNameBytes + 1);
    int step = unzGoToFirstFile(archive_->handle);
    // Stopping at kMaxEntries leaves `step` at UNZ_OK, not at the end of the list, so an archive
    // with more entries is refused below.
    while (step == UNZ_OK && entries_.size() < kMaxEntries) {
        unz_file_info64 info{};
        unz64_file_pos position{};
        if (unzGetCurrentFileInfo64(archive_->handle, &info, name.data(), kMaxNameBytes, nullptr, 0, nullptr, 0)
                != UNZ_OK
            || unzGetFilePos64(archive_->handle, &position) != UNZ_OK)
            break;
        // The stored length is clamped to the bytes the name buffer can hold.
        const auto length = std::min<uLong>(info.size_filename, kMaxNameBytes);
        ZipEntry entry;
        entry.name = DecodeEntryName(QByteArray(name.data(), static_cast<qsizetype>(length)), info.flag);
        // Sizes are clamped to INT64_MAX so that the signed cast stays non-negative.
        entry.size = static_cast<qint64>(std::min<ZPOS64_T>(info.uncompressed_size, INT64_MAX));
        entry.compressedSize = static_cast<qint64>(std::min<ZPOS64_T>(info.compressed_size, INT64_MAX));
        entry.encrypted = (info.flag & kFlagEncrypted) != 0;
        entries_.append(entry);
        archive_->positions.push_back(position);
        step = unzGoToNextFile(archive_->handle);
    }
    // An archive whose directory cannot be walked to its end is not trusted.
    if (step != UNZ_END_OF_LIST_OF_FILE) {
        qCDebug(lcIo, "archive %s unreadable: its directory breaks off after %lld entries (minizip %d)",
                qUtf8Printable(archive_->name), qlonglong(entries_.size()), step);
        // Close clears the entries read so far, so after this failure IsOpen is false.
        Close();
        return ZipStatus::OpenFailed;
    }
    return ZipStatus::Ok;
}

const ZipEntry* ZipReader::Find(QStringView name) const
{
    for (const ZipEntry& entry : entries_) {
        // Matching ignores case, and among duplicates the first one wins; ContainsExactly below
        // compares case-sensitively.
        if (QStringView(entry.name).compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

bool ZipReader::ContainsExactly(QStringView name) const
{
    for (const ZipEntry& entry : entries_) {
        if (entry.name == name)
            return true;
    }
    return false;
}

ZipStatus ZipReader::Locate(QStringView name, qint64 cap, const ZipEntry*& entry) const
{
    // The checks run in order: NotOpen, NotFound, Encrypted, then TooLarge against the declared
    // size.
    entry = nullptr;
    if (!archive_)
        return ZipStatus::NotOpen;
    entry = Find(name);
    if (!entry)
        return ZipStatus::NotFound;
    if (entry->encrypted)
        return ZipStatus::Encrypted;
    return entry->size > cap ? ZipStatus::TooLarge : ZipStatus::Ok;
}

template <typename Sink> ZipStatus ZipReader::Inflate(const ZipEntry* entry, qint64 cap, Sink&& sink)
{
    // Subtracting the start of entries_ from `entry` gives its index, which is the same index in
    // positions.
    unz64_file_pos position = archive_->positions[static_cast<size_t>(entry - entries_.constData())];
    if (unzGoToFilePos64(archive_->handle, &position) != UNZ_OK || unzOpenCurrentFile(archive_->handle) != UNZ_OK)
        return ZipStatus::Corrupt;

    std::vector<char> chunk(kChunkBytes);
    qint64 total = 0;
    ZipStatus status = ZipStatus::Ok;
    for (;;) {
        const int count = unzReadCurrentFile(archive_->handle, chunk.data(), kChunkBytes);
        if (count < 0) {
            status = ZipStatus::Corrupt;
            break;
        }
        if (count == 0)
            break;
        total += count;
        // The cap is checked again on the real output, since the declared size may not match. The
        // chunk that crosses the cap never reaches the sink, so the sink receives at most cap
        // bytes.
        if (total > cap) {
            status = ZipStatus::TooLarge;
            break;
        }
        if (!sink(chunk.data(), count)) {
            status = ZipStatus::WriteFailed;
            break;
        }
    }
    // The entry is closed even after an error, so the next Inflate starts with no entry open.
    const int closed = unzCloseCurrentFile(archive_->handle);
    // minizip checks the CRC only when the whole declared size came out, so a
    // stream that ends early is caught by its length.
    if (status == ZipStatus::Ok && (closed != UNZ_OK || total != entry->size))
        status = ZipStatus::Corrupt;
    return status;
}

ZipData ZipReader::Extract(QStringView name, qint64 cap)
{
    ZipData result;
    const ZipEntry* entry = nullptr;
    // With no archive open, the log line has an empty archive name.
    result.status = Logged(Locate(name, cap, entry), archive_ ? archive_->name : QString(), name);
    if (!result.ok())
        return result;
    result.data.reserve(std::min(entry->size, kMaxReserve));
    result.status = Inflate(entry, cap, [&result](const char* data, int count) {
        result.data.append(data, count);
        return true;
    });
    // Partial data is never returned alongside a failure.
    if (!result.ok())
        result.data.clear();
    Logged(result.status, archive_->name, name);
    return result;
}

ZipStatus ZipReader::ExtractToFile(QStringView name, const QString& path, qint64 cap)
{
    const ZipEntry* entry = nullptr;
    if (const ZipStatus status = Locate(name, cap, entry); status != ZipStatus::Ok)
        return Logged(status, archive_ ? archive_->name : QString(), name);
    AtomicFile file;
    // A failed open is returned without passing through Logged.
    if (!file.Open(path))
        return ZipStatus::WriteFailed;
    const ZipStatus status
        = Inflate(entry, cap, [&file](const char* data, int count) { return file.Write(QByteArrayView(data, count)); });
    // Commit is called only after the whole entry has inflated correctly.
    if (status != ZipStatus::Ok)
        return Logged(status, archive_->name, name);
    return file.Commit() ? ZipStatus::Ok : ZipStatus::WriteFailed;
}

}  // namespace io
