// What decoding a hostile picture costs in memory, measured on the allocator itself:
// this program stands in for malloc and notes the largest block asked for.
#include "platform/io/picture.h"
#include "support/hostile_pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<size_t> largestRequest{0};

void Note(size_t size)
{
    size_t seen = largestRequest.load(std::memory_order_relaxed);
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) { }
}

}  // namespace

extern "C" {
void* malloc(size_t size)
{
    Note(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    Note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size)
{
    Note(size);
    return __libc_realloc(block, size);
}
void free(void* block)
{
    __libc_free(block);
}
}

namespace {

constexpr size_t OneMegabyte = 1024 * 1024;

// The largest single block asked for while the picture decodes.
size_t LargestBlockWhileDecoding(const QByteArray& bytes)
{
    largestRequest = 0;
    const bool decoded = io::DecodePicture(bytes).has_value();
    const size_t largest = largestRequest;
    EXPECT_FALSE(decoded);
    return largest;
}

TEST(PictureMemory, TheAllocatorIsWatched)
{
    largestRequest = 0;
    void* volatile block = malloc(3 * OneMegabyte);
    free(block);
    EXPECT_GE(largestRequest.load(), 3 * OneMegabyte);
}

// A text, palette-suggestion, profile or unknown chunk that declares 2 GB and then
// ends: the file is 41 bytes, and so must its cost be, near enough.
TEST(PictureMemory, AChunkDeclaringTwoGigabytesCostsNoMore)
{
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "eXIf", "prVt"}) {
        const QByteArray png = testsupport::PngDeclaringHugeChunk(type);
        ASSERT_EQ(png.size(), 41);
        EXPECT_LT(LargestBlockWhileDecoding(png), OneMegabyte) << type;
    }
}

}  // namespace
