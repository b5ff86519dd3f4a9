// The callback on a thread of its own, as the sound library calls it, while the main
// thread starts and stops encoders: every file is complete once Stop returns and grows
// no more. Also built under ThreadSanitizer (test_audio_recorder_tsan), so it uses
// nothing but the recorder and the standard library.
#include "audio/recorder/encoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stop_token>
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

// Generous for any machine: one block's encode is a millisecond or two.
constexpr auto WaitLimit = std::chrono::seconds(60);

// Polls until done() or the limit; false at the limit.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + WaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A thread that takes the lock back as soon as it has released it, with no pause: a
// thread that waits still gets its turn after the hold in progress, even with both on
// one core.
TEST(RecorderThreads, ALockTakerIsServedBetweenTheHoldsOfAThreadThatTakesItBackToBack)
{
    std::atomic<long> holds{0};
    std::jthread greedy([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            TakeEncoderLock();
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
            while (std::chrono::steady_clock::now() < until) { }
            holds++;
            ReleaseEncoderLock();
        }
    });
    ASSERT_TRUE(WaitFor([&] { return holds > 0; }));
    const auto end = std::chrono::steady_clock::now() + WaitLimit;
    int taken = 0;
    for (; taken < 200 && std::chrono::steady_clock::now() < end; ++taken) {
        TakeEncoderLock();
        ReleaseEncoderLock();
    }
    greedy.request_stop();
    greedy.join();
    EXPECT_EQ(taken, 200) << "the lock was taken " << taken << " times in " << WaitLimit.count() << " s";
}

TEST(RecorderThreads, StopWaitsForTheBlockBeingWrittenAndNoBlockFollows)
{
    std::string pattern = (fs::temp_directory_path() / "recorder-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    std::atomic<long> blocks{0};
    // Blocks come at a pace, as a stream's do, only faster (a stream's come every 46 ms).
    std::jthread decoder([&](const std::stop_token& stop) {
        std::vector<std::int16_t> block(2048 * 2, 1000);  // 8192 bytes of stereo
        while (!stop.stop_requested()) {
            EncoderPcmReadCallback(0, block.data(), unsigned(block.size() * 2));
            blocks++;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
        ASSERT_TRUE(WaitFor([&] { return blocks >= before + 4; })) << "blocks stopped coming";
        encoder->Stop();
        const auto size = fs::file_size(file);
        const long after = blocks;
        ASSERT_TRUE(WaitFor([&] { return blocks >= after + 4; })) << "blocks stopped coming";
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
    decoder.request_stop();
    decoder.join();
    fs::remove_all(folder);
}

}  // namespace
