/*
 * Searches by exact name, one entry at a time, and stops at the null-named terminator.
 */
#include "data/blobs.h"

namespace data {

const BlobEntry* FindBlob(std::string_view fileName)
{
    for (const BlobEntry* e = kBlobTable; e->fileName; ++e)
        if (fileName == e->fileName)
            return e;
    return nullptr;
}

}  // namespace data
