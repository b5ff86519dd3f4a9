#pragma once
// One recording format. A codec turns interleaved signed 16-bit little-endian PCM into
// the bytes of its file format and appends them to the encoder's output; whatever a
// call produces, however much, reaches the output whole. Close releases what the codec
// holds and may be called again (the destructor does it too).
#include "audio/recorder/encoder_output.h"

class IFModEncoderCodec {
public:
    virtual ~IFModEncoderCodec() = default;
    // 1 ok, 0 failure: the codec cannot work (its library is missing, say).
    virtual int Init() = 0;
    virtual void Close() = 0;
    // Configures the codec and puts the stream's leading bytes out. 1 ok, 0 failure.
    virtual int Begin(int channels, float frequency, float quality, EncoderOutput& out) = 0;
    // Encodes one block of any length.
    virtual void Encode(const void* pcm, int bytes, EncoderOutput& out) = 0;
    // Puts out what the codec still holds, up to the stream's end.
    virtual void Finish(EncoderOutput& out) = 0;
};
