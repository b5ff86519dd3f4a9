#pragma once
// Transparent huge pages for the heap. The start-up fills some 15 MB of heap in small
// pieces (the index's records, the gadgets, the list's rows), and on a virtual machine
// a fault for each 4 KB page costs more than the work done in it: one fault serves 2 MB
// with huge pages. Where the kernel gives them only on request (its "madvise" mode)
// these ask for them; where it never gives them they change nothing. The price is some
// 4 MB more resident memory with a library of 20,000 stations.
namespace io {

// First thing in main: the main heap grows in 32 MB steps (allocations below 4 MB are
// served from it rather than mapped one by one) and asks for huge pages.
void PrepareHeapForHugePages();

// At the start of a worker thread that fills much heap: glibc gives such a thread a
// heap of its own, which then asks for huge pages too.
void AskHugePagesForThisThreadsHeap();

}  // namespace io
