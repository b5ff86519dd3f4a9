#include "audio/recorder/encoder_output.h"

#include <algorithm>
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
    if (length > 0 && file)
        std::fwrite(buffer.data(), 1, length, file);
    length = 0;
}
