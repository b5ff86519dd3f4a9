// Reads zip archives through minizip. One reader is opened on one archive
// (a file or bytes in memory), asked for an entry or two, and closed again.
// Entry sizes are capped: an entry whose declared size exceeds the cap is
// refused before anything is allocated, and inflating stops at the cap, so
// neither a zip bomb nor a huge entry can exhaust memory or disk.
#pragma once

#include "platform/io/zip_status.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

namespace io {

// Cap for one extracted entry unless the caller gives another.
inline constexpr qint64 kDefaultZipEntryCap = 32 * 1024 * 1024;

struct ZipEntry {
    QString name;     // as stored: UTF-8 when flagged so, else one byte per character
    qint64 size = 0;  // declared uncompressed size
    qint64 compressedSize = 0;
    bool encrypted = false;
};

class ZipReader {
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Both close any archive open before.
    ZipStatus Open(const QString& path);
    ZipStatus OpenBytes(QByteArray bytes);
    void Close();
    bool IsOpen() const;

    // Entries in the order of the archive's central directory.
    const QList<ZipEntry>& Entries() const { return entries_; }
    qsizetype EntryCount() const { return entries_.size(); }

    // The first entry whose name matches without regard to letter case, or null.
    const ZipEntry* Find(QStringView name) const;
    // True when an entry has exactly this name (letter case counts).
    bool ContainsExactly(QStringView name) const;

    // The whole entry (found without regard to case) in memory.
    ZipData Extract(QStringView name, qint64 cap = kDefaultZipEntryCap);
    // The whole entry written to `path` by way of "<path>.part".
    ZipStatus ExtractToFile(QStringView name, const QString& path, qint64 cap = kDefaultZipEntryCap);

private:
    struct Archive;
    ZipStatus Locate(QStringView name, qint64 cap, const ZipEntry*& entry) const;
    template <typename Sink> ZipStatus Inflate(const ZipEntry* entry, qint64 cap, Sink&& sink);
    ZipStatus ReadDirectory();

    std::unique_ptr<Archive> archive_;
    QList<ZipEntry> entries_;
};

}  // namespace io
