/*
 * A fixed buffer in front of a FILE. Append flushes each time the buffer is full, so output of any
 * size fits. Flush writes only while no failure is kept, and it empties the buffer either way.
 */
#include "audio/recorder/encoder_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

void EncoderOutput::Append(const void* data, std::size_t bytes)
{
    const auto* from = static_cast<const unsigned char*>(data);
    while (bytes > 0) {
        if (length == Capacity)
            Flush();
        const std::size_t piece = std::min(bytes, Free());
        std::memcpy(Space(), from, piece);
        length += piece;
        from += piece;
        bytes -= piece;
    }
}

void EncoderOutput::Reserve(std::size_t bytes)
{
    if (Free() < std::min(bytes, Capacity))
        Flush();
}

void EncoderOutput::Commit(std::size_t bytes)
{
    length += std::min(bytes, Free());
}

void EncoderOutput::Flush()
{
    if (length > 0 && file && error == 0) {
        // errno is cleared first, so a short write that sets no errno reaches Fail as 0, which
        // Fail records as EIO.
        errno = 0;
        if (std::fwrite(buffer.data(), 1, length, file) < length)
            Fail(errno);
    }
    length = 0;
}

void EncoderOutput::Fail(int errorNumber)
{
    if (error == 0)
        error = errorNumber != 0 ? errorNumber : EIO;
}
