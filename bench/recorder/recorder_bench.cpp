// The recorder against the bare encoder calls: the same 60 s of 44.1 kHz stereo PCM
// through each codec (fed through the PCM callback in the sound layer's 8192-byte
// blocks, to a file) and through LAME and libvorbisenc called directly with the same
// settings (also to a file), in one run.
//
//   bench_recorder [--benchmark_repetitions=3]
// LAME comes from VELMORA_BENCH_LAME, else the system's libmp3lame.so.0.
#include "audio/recorder/codec_mp3.h"
#include "audio/recorder/encoder.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Every generated sample, every recorder start and both bare encoder setups use this rate, so all
// six benchmarks encode exactly the same audio.
constexpr int Rate = 44100;
constexpr int Seconds = 60;
// One block holds 8192 / 4 = 2048 stereo frames of two 16-bit samples, which is why the bare LAME
// and Vorbis loops take BlockBytes / 4 frames a call. The 10,584,000 bytes of PCM split into 1291
// full blocks and a last one of 8,128 bytes.
constexpr unsigned BlockBytes = 8192;
// The recorder receives this as its quality value, and the bare run passes it to lame_set_brate,
// so both encode at the same bitrate.
constexpr int Mp3Kbps = 128;
// The same VBR quality goes to the recorder and to vorbis_encode_init_vbr.
constexpr float OggQuality = 0.4f;

// Builds the buffer once, on the first call, and reuses it. Each frame is interleaved: left is 440
// Hz and right is 660 Hz, both at 0.4 of full scale plus noise within ±0.05. The peak stays below
// 0.45 × 32767, so the cast to int16 cannot overflow. The fixed seed 1 makes every run encode
// identical samples.
const std::vector<std::int16_t>& Pcm()
{
    static const std::vector<std::int16_t> pcm = [] {
        // 44100 × 60 × 2 = 5,292,000 samples. Index 2i is left and 2i + 1 is right.
        std::vector<std::int16_t> s(std::size_t(Rate) * Seconds * 2);
        std::mt19937 random(1);
        std::uniform_real_distribution<double> noise(-0.05, 0.05);
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            const double t = double(i) / Rate;
            s[2 * i] = std::int16_t(32767 * (0.4 * std::sin(2 * M_PI * 440 * t) + noise(random)));
            s[2 * i + 1] = std::int16_t(32767 * (0.4 * std::sin(2 * M_PI * 660 * t) + noise(random)));
        }
        return s;
    }();
    return pcm;
}

// Each run writes into a folder of its own (under TMPDIR, else /tmp), removed at its end,
// so that runs side by side never share a file.
const std::string& RunFolder()
{
    // Never destroyed: the clean-up at exit still reads it.
    static const std::string* folder = [] {
        // TMPDIR is used only when it is set and not empty.
        const char* tmp = std::getenv("TMPDIR");
        auto* pattern = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-bench-recorder-XXXXXX");
        // mkdtemp rewrites the XXXXXX in place. That is why the string's own writable buffer is
        // passed: afterwards it holds the real folder name.
        if (!mkdtemp(pattern->data())) {
            std::perror("bench_recorder: no folder for the output");
            std::exit(1);
        }
        // rmdir removes only an empty folder, so this clean-up depends on each benchmark's
        // std::remove of its output having already run.
        std::atexit([] { rmdir(RunFolder().c_str()); });
        return pattern;
    }();
    return *folder;
}

// The name is fixed per extension, so every iteration overwrites the same file and a single remove
// at the end of a benchmark clears it.
std::string OutputPath(const char* extension)
{
    return RunFolder() + "/output" + std::string(extension);
}

// Any value of VELMORA_BENCH_LAME replaces the default path, even an empty one.
std::string LamePath()
{
    const char* path = std::getenv("VELMORA_BENCH_LAME");
    return path ? path : "/usr/lib/x86_64-linux-gnu/libmp3lame.so.0";
}

// Each iteration creates a fresh encoder, starts it with two channels at Rate, pushes the whole
// buffer through the PCM callback block by block, stops it and deletes it. Creation, start and
// stop are therefore inside the timed work. If start fails, the encoder is freed and the benchmark
// is skipped.
void Record(benchmark::State& state, int type, const char* extension, float quality)
{
    // This is set before any encoder exists, so the MP3 recorder loads the same LAME library that
    // BM_BareLame opens.
    SetMp3LibraryPath(LamePath());
    const auto& pcm = Pcm();
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.data());
    const std::size_t total = pcm.size() * 2;
    for (auto _ : state) {
        IFModEncoder* encoder = CreateFModEncoder();
        if (encoder->Init(type, OutputPath(extension), 2, float(Rate), quality) != 1) {
            state.SkipWithError("the encoder did not start");
            DeleteFModEncoder(encoder);
            return;
        }
        encoder->Start();
        // The min shortens the last call, here to 8,128 bytes, so nothing is read past the end of
        // the buffer.
        for (std::size_t at = 0; at < total; at += BlockBytes)
            EncoderPcmReadCallback(0, bytes + at, unsigned(std::min<std::size_t>(BlockBytes, total - at)));
        encoder->Stop();
        DeleteFModEncoder(encoder);
    }
    // This runs once after all iterations, because each iteration wrote to the same path.
    std::remove(OutputPath(extension).c_str());
}

void BM_RecorderMp3(benchmark::State& state)
{
    Record(state, EncoderTypeMp3, ".mp3", float(Mp3Kbps));
}
void BM_RecorderOgg(benchmark::State& state)
{
    Record(state, EncoderTypeOgg, ".ogg", OggQuality);
}
void BM_RecorderWav(benchmark::State& state)
{
    Record(state, EncoderTypeWav, ".wav", 320.0f);
}

// LAME called directly: same settings, 2048 pairs a call, output straight to a file.
void BM_BareLame(benchmark::State& state)
{
    void* lib = dlopen(LamePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        state.SkipWithError("no LAME library");
        return;
    }
    using Flags = void*;
    // Each entry point of LAME's handle-based C API is looked up by name, with the handle typed as
    // an opaque pointer.
    auto init = reinterpret_cast<Flags (*)()>(dlsym(lib, "lame_init"));
    auto close = reinterpret_cast<int (*)(Flags)>(dlsym(lib, "lame_close"));
    auto channels = reinterpret_cast<int (*)(Flags, int)>(dlsym(lib, "lame_set_num_channels"));
    auto rate = reinterpret_cast<int (*)(Flags, int)>(dlsym(lib, "lame_set_in_samplerate"));
    auto brate = reinterpret_cast<int (*)(Flags, int)>(dlsym(lib, "lame_set_brate"));
    auto mode = reinterpret_cast<int (*)(Flags, int)>(dlsym(lib, "lame_set_mode"));
    auto params = reinterpret_cast<int (*)(Flags)>(dlsym(lib, "lame_init_params"));
    auto encode = reinterpret_cast<int (*)(Flags, short*, int, unsigned char*, int)>(
        dlsym(lib, "lame_encode_buffer_interleaved"));
    auto flush = reinterpret_cast<int (*)(Flags, unsigned char*, int)>(dlsym(lib, "lame_encode_flush"));
    auto pcm = Pcm();
    std::vector<unsigned char> out(16384);
    // 2048 frames a call, the same amount of audio as one recorder block.
    constexpr int Pairs = int(BlockBytes / 4);
    for (auto _ : state) {
        Flags lame = init();
        channels(lame, 2);
        rate(lame, Rate);
        brate(lame, Mp3Kbps);
        mode(lame, 0);
        // lame_init_params has to follow all the setters and come before the first encode call.
        params(lame);
        std::FILE* file = std::fopen(OutputPath(".bare.mp3").c_str(), "wb");
        const int pairs = int(pcm.size() / 2);
        for (int at = 0; at < pairs; at += Pairs) {
            const int n = std::min(Pairs, pairs - at);
            // The count is frames per channel, while the pointer advances by 2 × at samples over
            // the interleaved data.
            const int made = encode(lame, pcm.data() + 2 * at, n, out.data(), int(out.size()));
            if (made > 0)
                std::fwrite(out.data(), 1, std::size_t(made), file);
        }
        // Flushing emits the frames LAME still holds internally, so the output is complete, as the
        // recorder's stop makes it.
        const int made = flush(lame, out.data(), int(out.size()));
        if (made > 0)
            std::fwrite(out.data(), 1, std::size_t(made), file);
        std::fclose(file);
        close(lame);
    }
    dlclose(lib);
    std::remove(OutputPath(".bare.mp3").c_str());
}

// An Ogg page is stored as its header followed by its body.
void WritePage(std::FILE* file, const ogg_page& page)
{
    std::fwrite(page.header, 1, std::size_t(page.header_len), file);
    std::fwrite(page.body, 1, std::size_t(page.body_len), file);
}

// libvorbisenc and libogg called directly, as their own example does.
void BM_BareVorbis(benchmark::State& state)
{
    const auto& pcm = Pcm();
    constexpr int Frames = int(BlockBytes / 4);
    for (auto _ : state) {
        vorbis_info info;
        vorbis_comment comment;
        vorbis_dsp_state dsp;
        vorbis_block block;
        ogg_stream_state stream;
        ogg_page page;
        ogg_packet packet, h1, h2, h3;
        vorbis_info_init(&info);
        vorbis_encode_init_vbr(&info, 2, Rate, OggQuality);
        vorbis_comment_init(&comment);
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, 0);
        // The three header packets must enter the stream first. The flush below puts them on pages
        // of their own, ahead of any audio.
        vorbis_analysis_headerout(&dsp, &comment, &h1, &h2, &h3);
        ogg_stream_packetin(&stream, &h1);
        ogg_stream_packetin(&stream, &h2);
        ogg_stream_packetin(&stream, &h3);
        std::FILE* file = std::fopen(OutputPath(".bare.ogg").c_str(), "wb");
        while (ogg_stream_flush(&stream, &page))
            WritePage(file, page);
        const int frames = int(pcm.size() / 2);
        // The bound is inclusive so that one pass runs with n == 0. Passing 0 to
        // vorbis_analysis_wrote marks the end of the stream. With 2,646,000 frames, the passes at
        // 2,643,968 give n = 2,032, and the pass at 2,646,000 gives n = 0 and then breaks.
        for (int at = 0; at <= frames; at += Frames) {
            const int n = std::min(Frames, frames - at);
            if (n > 0) {
                float** buffer = vorbis_analysis_buffer(&dsp, n);
                for (int i = 0; i < n; ++i) {
                    // Each int16 is divided by 32768, giving a float in [-1, 1), and the
                    // interleaved pairs are split into the two channel buffers.
                    buffer[0][i] = pcm[2 * std::size_t(at + i)] / 32768.0f;
                    buffer[1][i] = pcm[2 * std::size_t(at + i) + 1] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, n);
            // Every complete block is analysed and passed through bitrate management. Its packets
            // go into the stream, and a page is written as soon as one fills.
            while (vorbis_analysis_blockout(&dsp, &block) == 1) {
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page))
                        WritePage(file, page);
                }
            }
            if (n == 0)
                break;
        }
        // This forces out the last partial page, which holds the end of the stream.
        while (ogg_stream_flush(&stream, &page))
            WritePage(file, page);
        std::fclose(file);
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    std::remove(OutputPath(".bare.ogg").c_str());
}

// The WAV recorder's bare counterpart: the samples written to a file in the same blocks.
void BM_BareWavWrite(benchmark::State& state)
{
    const auto& pcm = Pcm();
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.data());
    const std::size_t total = pcm.size() * 2;
    for (auto _ : state) {
        std::FILE* file = std::fopen(OutputPath(".bare.wav").c_str(), "wb");
        // Zero bytes take up the 44 bytes of a WAV header, so the file's layout matches a WAV
        // without any header values being computed.
        const unsigned char header[44] = {};
        std::fwrite(header, 1, sizeof header, file);
        for (std::size_t at = 0; at < total; at += BlockBytes)
            std::fwrite(bytes + at, 1, std::min<std::size_t>(BlockBytes, total - at), file);
        std::fclose(file);
    }
    std::remove(OutputPath(".bare.wav").c_str());
}

}  // namespace

// These are measured in wall-clock time, so waiting on file writes counts. Each recorder run is
// registered directly before its bare counterpart.
BENCHMARK(BM_RecorderMp3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecorderOgg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareVorbis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecorderWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareWavWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
