// The heap's request for huge pages, read back from the kernel's view of the process.
#include "platform/io/heap_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <thread>

namespace {

// The "VmFlags" line of the mapping that holds the address, from /proc/self/smaps.
QByteArray FlagsOfMappingHolding(const void* p)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const auto at = uintptr_t(p);
    bool inside = false;
    // Read whole: the kernel gives the file no size, so QFile would find its end at once.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype dash = line.indexOf('-');
        const qsizetype blank = line.indexOf(' ');
        // A mapping's header line starts "<from>-<to> "; its fields start "<Name>:".
        if (dash > 0 && blank > dash && line[blank - 1] != ':') {
            bool ok1 = false;
            bool ok2 = false;
            const uintptr_t from = line.first(dash).toULongLong(&ok1, 16);
            const uintptr_t to = line.sliced(dash + 1, blank - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && from <= at && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line;
        }
    }
    return {};
}

bool HugePagesExist()
{
    return QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
}

TEST(HeapPages, TheMainHeapAndAWorkersHeapAskForHugePages)
{
    if (!HugePagesExist())
        GTEST_SKIP() << "this kernel has no transparent huge pages";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's heaps";
#endif
    io::PrepareHeapForHugePages();
    void* small = std::malloc(64);
    void* middling = std::malloc(1 << 20);  // below the size that would be mapped on its own
    EXPECT_TRUE(FlagsOfMappingHolding(small).contains(" hg")) << FlagsOfMappingHolding(small).constData();
    EXPECT_TRUE(FlagsOfMappingHolding(middling).contains(" hg"));
    std::free(middling);
    std::free(small);

    QByteArray workerFlags;
    std::thread worker([&workerFlags] {
        io::AskHugePagesForThisThreadsHeap();
        void* mine = std::malloc(64);
        workerFlags = FlagsOfMappingHolding(mine);
        std::free(mine);
    });
    worker.join();
    EXPECT_TRUE(workerFlags.contains(" hg")) << workerFlags.constData();
}

}  // namespace
