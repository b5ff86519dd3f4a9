#pragma once
// MP3 through the LAME encoder library, loaded at run time from the program folder.
// Recording in MP3 works only while that library file lies there.
#include "audio/recorder/encoder_codec.h"

#include <string>

// The LAME library's file name in the program folder.
inline constexpr char Mp3LibraryFileName[] = "libmp3lame.so.0";

// Where the codec loads LAME from: an absolute path, so the normal library search can
// never pick another file. By default the program folder (the current directory).
void SetMp3LibraryPath(const std::string& path);
std::string Mp3LibraryPath();

class FModEncoderCodecMp3 final : public IFModEncoderCodec {
public:
    ~FModEncoderCodecMp3() override { Close(); }
    int Init() override;
    void Close() override;
    int Begin(int channels, float frequency, float quality, EncoderOutput& out) override;
    void Encode(const void* pcm, int bytes, EncoderOutput& out) override;
    void Finish(EncoderOutput& out) override;

private:
    using Flags = void*;
    void* module = nullptr;
    Flags lame = nullptr;
    Flags (*lame_init)() = nullptr;
    int (*lame_close)(Flags) = nullptr;
    int (*lame_set_num_channels)(Flags, int) = nullptr;
    int (*lame_set_in_samplerate)(Flags, int) = nullptr;
    int (*lame_set_brate)(Flags, int) = nullptr;
    int (*lame_set_mode)(Flags, int) = nullptr;
    int (*lame_init_params)(Flags) = nullptr;
    int (*lame_encode_buffer_interleaved)(Flags, short*, int, unsigned char*, int) = nullptr;
    int (*lame_encode_flush)(Flags, unsigned char*, int) = nullptr;

    bool LookUpEntryPoints();
};
