#pragma once
// The files compiled into the program: language files and pictures, by file name.
#include <cstddef>
#include <string_view>

namespace data {

struct BlobEntry {
    const char* fileName;
    const unsigned char* begin;
    const unsigned char* end;
};

// Terminated by an entry with a null name.
extern const BlobEntry kBlobTable[];

// The bytes of a compiled-in file by its exact file name (no folder), or nullptr.
const BlobEntry* FindBlob(std::string_view fileName);

}  // namespace data
