#include "platform/io/heap_pages.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>

namespace io {
namespace {

constexpr int HeapStepBytes = 32 << 20;
constexpr int MappedAllocationBytes = 4 << 20;
// Big enough to make the main heap grow by a step at once.
constexpr size_t GrowthProbeBytes = 1 << 20;

// Asks for huge pages for the mapping that holds `p` and, when the next one is the
// unused rest of the same reservation (a thread's heap grows into it), for that too.
void AskHugePagesForMappingOf(const void* p)
{
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return;
    const uintptr_t at = uintptr_t(p);
    uintptr_t wantedEnd = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        uintptr_t from = 0;
        uintptr_t to = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &from, &to, perms) != 3)
            continue;
        const bool holdsP = from <= at && at < to;
        const bool reserveAfter = wantedEnd != 0 && from == wantedEnd && std::strcmp(perms, "---p") == 0;
        if (!holdsP && !reserveAfter) {
            if (wantedEnd != 0)
                break;
            continue;
        }
        // The addresses come as numbers from /proc/self/maps.
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // NOLINT(performance-no-int-to-ptr)
        if (reserveAfter)
            break;
        wantedEnd = to;
    }
    std::fclose(maps);
}

void AskHugePagesForHeapOf(size_t probeBytes)
{
    void* probe = std::malloc(probeBytes);
    if (probe)
        AskHugePagesForMappingOf(probe);
    std::free(probe);
}

}  // namespace

void PrepareHeapForHugePages()
{
    ::mallopt(M_TOP_PAD, HeapStepBytes);
    ::mallopt(M_MMAP_THRESHOLD, MappedAllocationBytes);
    AskHugePagesForHeapOf(GrowthProbeBytes);
}

void AskHugePagesForThisThreadsHeap()
{
    AskHugePagesForHeapOf(1);
}

}  // namespace io
