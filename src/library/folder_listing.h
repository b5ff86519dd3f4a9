#pragma once
// Reading a folder's entries straight from the directory, without a file-information
// lookup per entry: the index check at every start lists the whole stations/ folder,
// and QDir's listing costs several times the rest of that check.
//
// FolderReader opens the folder once, so its stamp (device, inode, change times) and
// its entries are those of one and the same directory, even while another folder is
// renamed into its place.
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include <dirent.h>

// What identifies a folder and its last change of names: creating, removing or renaming
// an entry sets both times; nothing can set the change time back (short of the clock).
struct FolderStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedNs = 0;  // st_mtim in nanoseconds since 1970
    int64_t changedNs = 0;   // st_ctim in nanoseconds since 1970

    int64_t LastChangeNs() const { return modifiedNs > changedNs ? modifiedNs : changedNs; }
    bool operator==(const FolderStamp&) const = default;
};

class FolderReader {
public:
    explicit FolderReader(const QString& folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    // The open folder's stamp now; nothing when it is not open or cannot be read.
    std::optional<FolderStamp> Stamp() const;
    // Calls `visit` with the name of each entry (of any kind) except "." and "..", in
    // the directory's own order, as the bytes the file system holds.
    void Visit(const std::function<void(QByteArrayView name)>& visit);

private:
    DIR* dir_ = nullptr;
};

// The folder's entries as FolderReader::Visit gives them; nothing for a folder that
// cannot be read.
void VisitFolder(const QString& folder, const std::function<void(QByteArrayView name)>& visit);
