#include "platform/io/heap_pages.h"
#include "shell/program.h"

int main(int argc, char** argv)
{
    io::PrepareHeapForHugePages();
    return ProgramEntry(argc, argv);
}
