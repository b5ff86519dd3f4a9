// The remembered station count beside vlm.dat as the start-up load reads it: whatever
// the bytes, a count is taken only from a file exactly as the program writes it.
#include "fuzz_support.h"

#include "library/station_count_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (const std::optional<RememberedCount> parsed = ParseRememberedCount(bytes)) {
        // Anything else accepted would be a count the program never wrote.
        if (FormatRememberedCount(*parsed) != bytes)
            std::abort();
        CanTrustCount(*parsed, parsed->folder);
    }
    return 0;
}
