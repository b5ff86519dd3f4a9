#include "platform/io/heap_pages.h"
#include "shell/program.h"

#include <csignal>

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails as a write (the saves show their
    // messages, a recording ends and says why) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    io::PrepareHeapForHugePages();
    return ProgramEntry(argc, argv);
}
