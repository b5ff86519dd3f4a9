// The callback on a thread of its own, as the sound library calls it, while the main
// thread starts and stops encoders: every file is complete once Stop returns and grows
// no more. Also built under ThreadSanitizer (test_audio_recorder_tsan), so it uses
// nothing but the recorder and the standard library.
#include "audio/recorder/encoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecorderThreads, StopWaitsForTheBlockBeingWrittenAndNoBlockFollows)
{
    std::string pattern = (fs::temp_directory_path() / "recorder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::atomic<bool> running{true};
    std::atomic<long> blocks{0};
    std::thread decoder([&] {
        std::vector<std::int16_t> block(2048 * 2, 1000);  // 8192 bytes of stereo
        while (running) {
            EncoderPcmReadCallback(0, block.data(), unsigned(block.size() * 2));
            blocks++;
        }
    });

    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        const bool wav = round % 2 == 1;
        const fs::path file = folder / (std::to_string(round) + (wav ? ".wav" : ".ogg"));
        IFModEncoder* encoder = CreateFModEncoder();
        ASSERT_EQ(encoder->Init(wav ? EncoderTypeWav : EncoderTypeOgg, file.string(), 2, 44100.0f, 0.1f), 1);
        const long before = blocks;
        encoder->Start();
        while (blocks < before + 4)
            std::this_thread::yield();
        encoder->Stop();
        const auto size = fs::file_size(file);
        const long after = blocks;
        while (blocks < after + 4)
            std::this_thread::yield();
        EXPECT_EQ(fs::file_size(file), size) << file << ": written after its stop";
        if (wav) {
            const std::string bytes = ReadAll(file);
            std::uint32_t data = 0;
            std::memcpy(&data, bytes.data() + 40, 4);
            EXPECT_EQ(std::size_t(data), bytes.size() - 44) << file;
            EXPECT_EQ((bytes.size() - 44) % 8192, 0u) << "whole blocks only";
        }
        DeleteFModEncoder(encoder);
    }
    running = false;
    decoder.join();
    fs::remove_all(folder);
}

}  // namespace
