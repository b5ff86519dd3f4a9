/*
 * Implements the growable memory stream: Init adopts or allocates the block, Write appends to it
 * and reallocates it once position plus count passes the capacity, and Close frees it, as the
 * destructor also does. Create is the only way callers get a stream, so Init always runs first.
 */
#include "library/dyn_ram_stream.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The new capacity for `needed` bytes, or -1 when it would not fit an int.
int GrownCapacity(long long needed)
{
    // Grows to 1.5 times the need, for example 10 bytes needed gives a capacity of 15; only a
    // result beyond INT_MAX gives -1.
    const double grown = double(needed) * TDynRamStream::RAM_DOUBLER;
    return grown > double(std::numeric_limits<int>::max()) ? -1 : int(grown);
}

}  // namespace

void TDynRamStream::Init(void* given, int capacity, int canRead, int canWrite)
{
    readable = canRead != 0;
    writeable = canWrite != 0;
    if (given)
        block = static_cast<char*>(given);
    else if (capacity > 0)
        block = static_cast<char*>(std::malloc(size_t(capacity)));
    // With no block, whether none was given or malloc failed, the capacity stays 0, so the first
    // Write takes the growth path.
    _max = block ? capacity : 0;
}

std::unique_ptr<TDynRamStream> TDynRamStream::Create(void* block, int size, int readable, int writeable)
{
    auto stream = std::make_unique<TDynRamStream>();
    stream->Init(block, size, readable, writeable);
    return stream;
}

std::unique_ptr<TDynRamStream2> TDynRamStream2::Create(void* block, int size, int readable, int writeable)
{
    auto stream = std::make_unique<TDynRamStream2>();
    stream->Init(block, size, readable, writeable);
    return stream;
}

int TDynRamStream::Write(const void* data, int count)
{
    if (count <= 0 || !writeable)
        return 0;
    const long long needed = static_cast<long long>(position) + count;
    if (_max <= 0 || needed > _max) {
        const int capacity = GrownCapacity(_max <= 0 ? count : needed);
        // This catches the -1 of an overflowing capacity, because needed is never negative.
        if (capacity < needed)
            return 0;
        char* grown = static_cast<char*>(std::realloc(block, size_t(capacity)));
        // A failed realloc leaves the old block in place, so the bytes already written survive and
        // the write reports 0.
        if (!grown)
            return 0;
        block = grown;
        _max = capacity;
    }
    std::memcpy(block + position, data, size_t(count));
    position += count;
    size += count;
    return count;
}

void TDynRamStream::Close()
{
    std::free(block);
    block = nullptr;
    position = 0;
    size = 0;
    _max = 0;
}
