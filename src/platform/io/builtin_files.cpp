/*
 * Keeps a process-wide map from names to byte ranges the program owns, guarded by one mutex.
 * Registration inserts into the map, and look-up wraps the stored bytes in a QByteArray.
 * ReadFileOrBuiltIn tries the map before the disk and stops at the built-in prefix, so a missing
 * built-in never falls through to a disk file of the same name.
 */
#include "platform/io/builtin_files.h"

#include "platform/io/file_read.h"

#include <QHash>
#include <mutex>

namespace io {

namespace {

struct BuiltInFile {
    const uchar* bytes = nullptr;
    qsizetype size = 0;
};

std::mutex registryLock;

QHash<QString, BuiltInFile>& Registry()
{
    static QHash<QString, BuiltInFile> registry;
    return registry;
}

}  // namespace

void RegisterBuiltInFile(const QString& name, const uchar* bytes, qsizetype size)
{
    std::lock_guard guard(registryLock);
    if (!Registry().contains(name))
        Registry().insert(name, BuiltInFile{bytes, size});
}

std::optional<QByteArray> OpenBuiltInFile(const QString& name)
{
    std::lock_guard guard(registryLock);
    const auto it = Registry().constFind(name);
    if (it == Registry().cend())
        return std::nullopt;
    // fromRawData makes no copy, so the registered bytes must outlive every array returned here.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(it->bytes), it->size);
}

std::optional<QByteArray> ReadFileOrBuiltIn(const QString& path, qint64 cap)
{
    if (auto builtIn = OpenBuiltInFile(path))
        return builtIn;
    if (path.startsWith(BuiltInFolder))
        return std::nullopt;
    return ReadFileCapped(path, cap);
}

}  // namespace io
