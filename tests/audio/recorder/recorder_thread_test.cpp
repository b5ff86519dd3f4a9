// The callback on a thread of its own, as the sound library calls it, while the main
// thread starts and stops encoders: every file is complete once Stop returns and grows
// no more. Build with -DVELMORA_SANITIZE=thread to have ThreadSanitizer watch it.
#include "audio/recorder/encoder.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(RecorderThreads, StopWaitsForTheBlockBeingWrittenAndNoBlockFollows)
{
    testsupport::TempProgramFolder folder;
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
        const QString name = QString::number(round) + (round % 2 ? ".wav" : ".ogg");
        const int type = round % 2 ? EncoderTypeWav : EncoderTypeOgg;
        IFModEncoder* encoder = CreateFModEncoder();
        ASSERT_EQ(encoder->Init(type, folder.Path(name).toStdString(), 2, 44100.0f, 0.1f), 1);
        const long before = blocks;
        encoder->Start();
        while (blocks < before + 4)
            std::this_thread::yield();
        encoder->Stop();
        const qint64 size = QFile(folder.Path(name)).size();
        const long after = blocks;
        while (blocks < after + 4)
            std::this_thread::yield();
        EXPECT_EQ(QFile(folder.Path(name)).size(), size) << name.toStdString() << ": written after its stop";
        if (type == EncoderTypeWav) {
            const QByteArray wav = folder.ReadFile(name);
            std::uint32_t data = 0;
            std::memcpy(&data, wav.constData() + 40, 4);
            EXPECT_EQ(qint64(data), wav.size() - 44) << name.toStdString();
            EXPECT_EQ((wav.size() - 44) % 8192, 0) << "whole blocks only";
        }
        DeleteFModEncoder(encoder);
    }
    running = false;
    decoder.join();
}

}  // namespace
