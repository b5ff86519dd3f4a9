// The callback on a thread of its own, as the sound library calls it, while the main
// thread starts and stops encoders: every file is complete once Stop returns and grows
// no more. Also built under ThreadSanitizer (test_audio_recorder_tsan), so it uses
// nothing but the recorder, the standard library and POSIX's thread affinity.
#include "audio/recorder/encoder.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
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

// The last core this process may run on, or -1.
int LastAllowedCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int core = CPU_SETSIZE - 1; core >= 0; --core)
        if (CPU_ISSET(core, &allowed))
            return core;
    return -1;
}

bool PinThisThreadTo(int core)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    return pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
}

using Clock = std::chrono::steady_clock;

// A take of a fair lock waits for the hold in progress and a switch of threads: a few
// milliseconds at most, even on a loaded core.
constexpr auto TakeBound = std::chrono::seconds(2);

// A thread that takes the lock back as soon as it has released it, with no pause, and a
// thread that takes it during each of its holds, both on one core: only a lock that
// hands itself to the waiter serves the second one, on a machine of any size (with a
// core each, a lock that is merely quick gets through by luck). Each take is bounded:
// past the bound the greedy thread gives up, so an unfair lock fails in seconds instead
// of hanging.
TEST(RecorderThreads, ALockTakerIsServedBetweenTheHoldsOfAThreadThatTakesItBackToBack)
{
    const int core = LastAllowedCore();
    ASSERT_GE(core, 0);
    std::atomic<bool> pinned{true};
    std::atomic<long> holds{0};
    std::atomic<Clock::rep> waitingSince{0};  // start of the take in progress, 0 for none
    std::atomic<bool> gaveUp{false};
    std::jthread greedy([&](const std::stop_token& stop) {
        if (!PinThisThreadTo(core))
            pinned = false;
        while (!stop.stop_requested() && !gaveUp) {
            TakeEncoderLock();
            const auto until = Clock::now() + std::chrono::microseconds(200);
            while (Clock::now() < until) { }
            const Clock::rep since = waitingSince;
            gaveUp = since != 0 && Clock::now() - Clock::time_point(Clock::duration(since)) > TakeBound;
            holds++;
            holds.notify_all();
            ReleaseEncoderLock();
        }
    });
    constexpr int Takes = 100;
    int taken = 0;
    Clock::duration longest{};
    std::jthread taker([&] {
        if (!PinThisThreadTo(core))
            pinned = false;
        for (; taken < Takes && !gaveUp; ++taken) {
            holds.wait(holds);  // until the greedy thread holds the lock (again)
            const Clock::time_point start = Clock::now();
            waitingSince = start.time_since_epoch().count();
            TakeEncoderLock();
            ReleaseEncoderLock();
            waitingSince = 0;
            longest = std::max(longest, Clock::now() - start);
        }
    });
    taker.join();
    greedy.request_stop();
    greedy.join();
    ASSERT_TRUE(pinned) << "could not pin the threads to core " << core;
    EXPECT_EQ(taken, Takes) << "a take waited longer than " << TakeBound.count() << " s";
    EXPECT_LT(longest, TakeBound) << "the longest take: "
                                  << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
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
