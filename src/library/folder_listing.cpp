/*
 * Lists a folder through one descriptor opened with O_DIRECTORY, so a path that is not a directory
 * leaves the reader closed. The stamp comes from fstat on that stream's descriptor and the names
 * come from readdir on the same stream, so both describe the one directory that was opened. The
 * destructor closes the stream, and VisitFolder makes one pass with a temporary reader.
 */
#include "library/folder_listing.h"

#include <QFile>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int64_t NsPerSecond = 1'000'000'000;

int64_t Nanoseconds(const timespec& time)
{
    // Seconds and nanoseconds in one count: tv_sec 2 and tv_nsec 5 give 2000000005.
    return int64_t(time.tv_sec) * NsPerSecond + int64_t(time.tv_nsec);
}

}  // namespace

FolderReader::FolderReader(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The directory stream takes the descriptor over and closes it.
    dir_ = ::fdopendir(fd);
    if (!dir_)
        ::close(fd);
}

FolderReader::~FolderReader()
{
    if (dir_)
        ::closedir(dir_);
}

std::optional<FolderStamp> FolderReader::Stamp() const
{
    struct stat info { };
    // The stamp is taken from the open stream, not the path, so it stays the directory that Visit
    // lists.
    if (!dir_ || ::fstat(::dirfd(dir_), &info) != 0)
        return std::nullopt;
    return FolderStamp{uint64_t(info.st_dev), uint64_t(info.st_ino), Nanoseconds(info.st_mtim),
                       Nanoseconds(info.st_ctim)};
}

void FolderReader::Visit(const std::function<void(QByteArrayView name)>& visit)
{
    if (!dir_)
        return;
    ::rewinddir(dir_);
    // The stream is rewound first, so each call lists the entries again from the start.
    while (const dirent* entry = ::readdir(dir_)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        visit(QByteArrayView(name, qsizetype(std::strlen(name))));
    }
}

void VisitFolder(const QString& folder, const std::function<void(QByteArrayView name)>& visit)
{
    FolderReader(folder).Visit(visit);
}
