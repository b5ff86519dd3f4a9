/*
 * Encodes 16-bit interleaved PCM to MP3 with a LAME library opened by dlopen. Init must come
 * first: it loads the library, resolves each entry point and creates the encoder handle, and on
 * failure calls Close and returns 0. After that, Begin, Encode and Finish do nothing. Begin sets
 * the channels, rate, bitrate and mode, Encode feeds chunks into EncoderOutput, and Finish writes
 * LAME's flushed tail.
 */
#include "audio/recorder/codec_mp3.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

namespace {

constexpr int StereoMode = 0;
constexpr int MonoMode = 3;
// LAME's output for n sample pairs stays below 1.25 n + 7200 bytes; this many pairs per
// call always fit the empty output buffer.
constexpr int PairsPerCall = 4096;
// With 4096 pairs this is 4096 * 5 / 4 + 7200 = 12320 bytes, reserved in the output before each
// encode call.
constexpr std::size_t LargestCallOutput = PairsPerCall * 5 / 4 + 7200;
constexpr std::size_t FlushOutput = 7200;
constexpr int BytesPerPair = 4;
static_assert(LargestCallOutput <= EncoderOutput::Capacity);

std::mutex pathLock;
std::string libraryPath;

std::string ProgramFolderLibrary()
{
    char folder[PATH_MAX];
    // With no path set, the library is looked for in the current working directory; if getcwd
    // fails, the empty result makes Init return 0.
    if (!getcwd(folder, sizeof folder))
        return {};
    return std::string(folder) + "/" + Mp3LibraryFileName;
}

template <typename F> bool Find(void* module, const char* name, F& entry)
{
    entry = reinterpret_cast<F>(dlsym(module, name));
    return entry != nullptr;
}

}  // namespace

void SetMp3LibraryPath(const std::string& path)
{
    std::lock_guard<std::mutex> hold(pathLock);
    libraryPath = path;
}

std::string Mp3LibraryPath()
{
    std::lock_guard<std::mutex> hold(pathLock);
    return libraryPath.empty() ? ProgramFolderLibrary() : libraryPath;
}

bool FModEncoderCodecMp3::LookUpEntryPoints()
{
    return Find(module, "lame_init", lame_init) && Find(module, "lame_close", lame_close)
        && Find(module, "lame_set_num_channels", lame_set_num_channels)
        && Find(module, "lame_set_in_samplerate", lame_set_in_samplerate)
        && Find(module, "lame_set_brate", lame_set_brate) && Find(module, "lame_set_mode", lame_set_mode)
        && Find(module, "lame_init_params", lame_init_params)
        && Find(module, "lame_encode_buffer_interleaved", lame_encode_buffer_interleaved)
        && Find(module, "lame_encode_flush", lame_encode_flush);
}

int FModEncoderCodecMp3::Init()
{
    const std::string path = Mp3LibraryPath();
    // Only an absolute path reaches dlopen; an empty path returns 0 before anything is loaded.
    if (path.empty() || path.front() != '/')
        return 0;
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Close handles the half-loaded state: it closes lame only when both lame and lame_close are
    // set, and the module only when it is open.
    if (!module || !LookUpEntryPoints()) {
        Close();
        return 0;
    }
    lame = lame_init();
    if (!lame) {
        Close();
        return 0;
    }
    return 1;
}

void FModEncoderCodecMp3::Close()
{
    if (lame && lame_close)
        lame_close(lame);
    lame = nullptr;
    if (module)
        dlclose(module);
    module = nullptr;
}

int FModEncoderCodecMp3::Begin(int channels, float frequency, float quality, EncoderOutput&)
{
    if (!lame)
        return 0;
    // The samples go in as interleaved pairs; a mono stream's pairs are two samples of
    // its own, at half its rate.
    lame_set_num_channels(lame, channels);
    // For example, 44100 Hz stereo gives 0.5 * 44100 * 2 = 44100, and 44100 Hz mono gives 22050.
    lame_set_in_samplerate(lame, static_cast<int>(0.5f * frequency * static_cast<float>(channels)));
    lame_set_brate(lame, static_cast<int>(quality));
    lame_set_mode(lame, channels == 1 ? MonoMode : StereoMode);
    lame_init_params(lame);
    return 1;
}

void FModEncoderCodecMp3::Encode(const void* pcm, int bytes, EncoderOutput& out)
{
    if (!lame || bytes <= 0)
        return;
    const auto* at = static_cast<const unsigned char*>(pcm);
    // Each pair is two 16-bit samples, and a trailing 1 to 3 bytes are dropped; for example, 10
    // bytes encode 2 pairs.
    int pairs = bytes / BytesPerPair;
    short chunk[PairsPerCall * 2];
    while (pairs > 0) {
        const int now = std::min(pairs, PairsPerCall);
        // A copy keeps LAME's short reads aligned whatever the block's address.
        std::memcpy(chunk, at, static_cast<std::size_t>(now) * BytesPerPair);
        out.Reserve(LargestCallOutput);
        const int made = lame_encode_buffer_interleaved(lame, chunk, now, out.Space(), static_cast<int>(out.Free()));
        // A zero or negative result commits nothing, and the loop still moves on to the next
        // chunk.
        if (made > 0)
            out.Commit(static_cast<std::size_t>(made));
        at += static_cast<std::size_t>(now) * BytesPerPair;
        pairs -= now;
    }
}

void FModEncoderCodecMp3::Finish(EncoderOutput& out)
{
    if (!lame)
        return;
    out.Reserve(FlushOutput);
    const int made = lame_encode_flush(lame, out.Space(), static_cast<int>(out.Free()));
    if (made > 0)
        out.Commit(static_cast<std::size_t>(made));
}
