// The recorder with its real codecs: the files each one writes, checked byte by byte
// where the format is ours (WAV header, Ogg pages) and by the real tools otherwise.
#include "audio/recorder/codec_mp3.h"
#include "audio/recorder/codec_wav.h"
#include "audio/recorder/encoder.h"
#include "support/file_size_limit.h"
#include "support/media_check.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempProgramFolder;

// Rate is the stream rate that most encoders here are given.
constexpr float Rate = 44100.0f;
// Mp3Test links this system LAME library into the program folder.
constexpr char SystemLame[] = "/usr/lib/x86_64-linux-gnu/libmp3lame.so.0";

// A half-scale tone, interleaved.
std::vector<std::int16_t> Tone(double seconds, int channels, int rate = 44100, double hz = 440)
{
    // The frame count is truncated: Tone(0.025, 2) gives 1102 frames (1102.5 rounded down), which
    // is 2204 samples or 4408 bytes.
    const int frames = int(seconds * rate);
    std::vector<std::int16_t> pcm(std::size_t(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[std::size_t(i) * channels + c] = std::int16_t(16384 * std::sin(2 * M_PI * hz * (c + 1) * i / rate));
    return pcm;
}

// Feeds the PCM through the callback in blocks of the given lengths, cycling, as the
// sound library would.
void Feed(const std::vector<std::int16_t>& pcm, std::initializer_list<std::size_t> blocks)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.data());
    const std::size_t total = pcm.size() * 2;
    std::size_t at = 0;
    // The block lengths repeat until every byte is sent, and the last block is cut to what
    // remains. For example, 1 s of stereo (176400 bytes) with {4096, 50000, 3, 8191, 16384} goes
    // through the list twice (157348 bytes), then 4096, then 14956 in place of 50000.
    for (auto block = blocks.begin(); at < total; ++block) {
        if (block == blocks.end())
            block = blocks.begin();
        const std::size_t n = std::min(*block, total - at);
        EncoderPcmReadCallback(0, bytes + at, unsigned(n));
        at += n;
    }
}

struct Recording {
    // DeleteFModEncoder is the deleter, so an encoder is freed even when an ASSERT leaves the test
    // early.
    std::unique_ptr<IFModEncoder, void (*)(IFModEncoder*)> encoder{CreateFModEncoder(), DeleteFModEncoder};
};

std::uint32_t Le32(const QByteArray& b, int at)
{
    std::uint32_t v;
    // memcpy avoids an unaligned read. The value comes out in host byte order, so it equals the
    // file's little-endian field only on a little-endian host.
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

std::uint16_t Le16(const QByteArray& b, int at)
{
    std::uint16_t v;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

class RecorderTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    std::string PathOf(const char* name) { return folder.Path(name).toStdString(); }
};

TEST_F(RecorderTest, WavHeaderAndSizesMatchTheFileAndTheSamplesArriveUnchanged)
{
    const auto pcm = Tone(1.0, 2);
    Recording r;
    // The frequency 44100.7 is expected to appear in the header as 44100, and the quality 320 has
    // no effect on the WAV checks.
    ASSERT_EQ(r.encoder->Init(EncoderTypeWav, PathOf("a.wav"), 2, 44100.7f, 320.0f), 1);
    const QByteArray head = folder.ReadFile("a.wav");
    // The 44-byte header is already on disk before any sample arrives.
    ASSERT_EQ(head.size(), 44) << "the header is in the file once Init returns";
    r.encoder->Start();
    // Blocks larger than the output buffer and blocks that split frames go through whole.
    Feed(pcm, {4096, 50000, 3, 8191, 16384});
    r.encoder->Stop();

    const QByteArray wav = folder.ReadFile("a.wav");
    ASSERT_EQ(wav.size(), 44 + qsizetype(pcm.size() * 2));
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(Le32(wav, 4), std::uint32_t(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    // The fmt chunk is 16 bytes long, with format 1 (PCM) and 2 channels. The byte rate is 44100 ×
    // 2 channels × 2 bytes = 176400, and the block align is 4.
    EXPECT_EQ(Le32(wav, 16), 16u);
    EXPECT_EQ(Le16(wav, 20), 1u);
    EXPECT_EQ(Le16(wav, 22), 2u);
    EXPECT_EQ(Le32(wav, 24), 44100u) << "the whole-number part of the frequency";
    EXPECT_EQ(Le32(wav, 28), 4u * 44100u);
    EXPECT_EQ(Le16(wav, 32), 4u);
    EXPECT_EQ(Le16(wav, 34), 16u);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(Le32(wav, 40), std::uint32_t(wav.size() - 44));
    // The data after the header must equal the fed PCM byte for byte, even though the blocks were
    // split at odd sizes.
    EXPECT_EQ(std::memcmp(wav.constData() + 44, pcm.data(), pcm.size() * 2), 0);
    const auto decoded = testsupport::DecodeAudio(folder.Path("a.wav"));
    EXPECT_TRUE(decoded.ran) << decoded.errors.toStdString();
    EXPECT_NEAR(decoded.seconds, 1.0, 0.01);
}

TEST_F(RecorderTest, WavStoppedBeforeAnyBlockIsTheBareHeader)
{
    Recording r;
    ASSERT_EQ(r.encoder->Init(EncoderTypeWav, PathOf("empty.wav"), 1, 22050.0f, 320.0f), 1);
    r.encoder->Start();
    r.encoder->Stop();
    const QByteArray wav = folder.ReadFile("empty.wav");
    ASSERT_EQ(wav.size(), 44);
    // With no data, the RIFF size is 44 − 8 = 36. For one channel at 22050, the byte rate is 2 ×
    // 22050 = 44100 and the block align is 2.
    EXPECT_EQ(Le32(wav, 4), 36u);
    EXPECT_EQ(Le32(wav, 40), 0u);
    EXPECT_EQ(Le16(wav, 22), 1u);
    EXPECT_EQ(Le32(wav, 28), 2u * 22050u);
    EXPECT_EQ(Le16(wav, 32), 2u);
}

// A recording killed without its stop: the header already counts what the file holds,
// but for the blocks since it was last put on the disk.
TEST_F(RecorderTest, AKilledWavRecordingsHeaderCountsItsSamplesButTheLastFewSeconds)
{
    const std::string path = PathOf("killed.wav");
    const auto block = Tone(0.025, 2);  // 4408 bytes, as a stream delivers them
    const qint64 blockBytes = qint64(block.size()) * 2;
    // The child records and is killed without Stop or delete, while the parent inspects the file
    // it leaves behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Blocks at about a stream's pace until the header shows sound, then one more
        // block, and the end no stop follows.
        IFModEncoder* encoder = CreateFModEncoder();
        // Exit codes 2 and 3 make a failed Init or a failed kill show up as a normal exit, which
        // the parent's SIGKILL check rejects.
        if (encoder->Init(EncoderTypeWav, path, 2, Rate, 0.0f) != 1)
            _exit(2);
        encoder->Start();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::uint32_t dataSize = 0;
        // The loop reads the data size at offset 40 until the running encoder has rewritten the
        // header with a nonzero count, or until 30 s have passed.
        while (dataSize == 0 && std::chrono::steady_clock::now() < giveUp) {
            Feed(block, {4096});
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(path, std::ios::binary);
            in.seekg(40);
            in.read(reinterpret_cast<char*>(&dataSize), 4);
        }
        // One block after the counted ones, then SIGKILL, so the header is not updated for this
        // last block.
        Feed(block, {4096});
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the recording ended otherwise: " << status;

    const QByteArray wav = folder.ReadFile("killed.wav");
    const std::uint32_t data = Le32(wav, 40);
    ASSERT_GT(data, 0u) << "the header says the file holds no sound";
    EXPECT_EQ(Le32(wav, 4), data + 36);
    // Each stereo 16-bit frame is 4 bytes.
    EXPECT_EQ(data % 4, 0u) << "whole frames";
    EXPECT_LE(qint64(data), wav.size() - 44);
    // At most 2 × 4408 = 8816 bytes of sound may lie beyond what the header counts.
    EXPECT_LE(wav.size() - 44 - qint64(data), 2 * blockBytes) << "only the blocks after the last count are left out";
    QProcess soxi;
    soxi.start("soxi", {"-s", folder.Path("killed.wav")});
    ASSERT_TRUE(soxi.waitForFinished(30000));
    // soxi -s reports the sample count from the header, which must equal data / 4 frames.
    EXPECT_EQ(soxi.readAllStandardOutput().trimmed().toLongLong(), qint64(data / 4))
        << soxi.readAllStandardError().toStdString();
}

TEST(WavSizes, StayBelowFourGibibytesInWholeFrames)
{
    struct Case {
        std::uint64_t length;
        std::uint32_t riff, data;
    } cases[] = {
        {44, 36, 0},
        {1044, 1036, 1000},
        {0xFFFFFFFFull + 8, 0xFFFFFFFFu, 0xFFFFFFFFu - 36},  // the largest that fits as it is
        {0xFFFFFFFFull + 9, 0xFFFFFFFFu - 3, 0xFFFFFFFFu - 39},
        {6ull << 30, 0xFFFFFFFFu - 3, 0xFFFFFFFFu - 39},
    };
    for (const Case& c : cases) {
        // With 4-byte frames, up to a length of 0xFFFFFFFF + 8 the sizes are simply length − 8 and
        // length − 44 (1044 gives 1036 and 1000). For any longer file, data is capped at
        // 0xFFFFFFFF − 39, a multiple of 4, and riff is data + 36.
        const WavSizes sizes = WavSizesFor(c.length, 4);
        EXPECT_EQ(sizes.riff, c.riff) << c.length;
        EXPECT_EQ(sizes.data, c.data) << c.length;
    }
}

// Pages and packets of an Ogg file, read back with libogg.
struct OggPages {
    struct Page {
        long serial;
        bool bos, eos;
        std::int64_t granule;
        // packetsEnding is ogg_page_packets: the number of packets that end on the page.
        int packetsEnding;
    };
    std::vector<Page> pages;
    std::vector<QByteArray> packets;
};

OggPages ReadOgg(const QByteArray& file)
{
    OggPages result;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into the sync buffer at once, so every complete page comes out in the
    // loop below.
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::memcpy(buffer, file.constData(), std::size_t(file.size()));
    ogg_sync_wrote(&sync, long(file.size()));
    ogg_stream_state stream;
    bool streamOpen = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!streamOpen) {
            // The one stream state takes its serial from the first page. The page list records
            // every page, but only packets of that serial come out.
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamOpen = true;
        }
        ogg_stream_pagein(&stream, &page);
        result.pages.push_back({ogg_page_serialno(&page), ogg_page_bos(&page) != 0, ogg_page_eos(&page) != 0,
                                ogg_page_granulepos(&page), ogg_page_packets(&page)});
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            result.packets.emplace_back(reinterpret_cast<const char*>(packet.packet), int(packet.bytes));
    }
    // If no page was found, the stream was never initialised and must not be cleared.
    if (streamOpen)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return result;
}

TEST_F(RecorderTest, OggHasItsHeadersOnPagesOfTheirOwnNoTagsAndEndsWithTheEndOfStreamPage)
{
    const auto pcm = Tone(3.0, 2);
    Recording r;
    ASSERT_EQ(r.encoder->Init(EncoderTypeOgg, PathOf("a.ogg"), 2, Rate, 0.4f), 1);
    // This snapshot, taken right after Init, holds only what Init wrote.
    const QByteArray head = folder.ReadFile("a.ogg");
    r.encoder->Start();
    Feed(pcm, {4096, 100000, 6, 8192});
    r.encoder->Stop();

    const QByteArray ogg = folder.ReadFile("a.ogg");
    ASSERT_TRUE(ogg.startsWith(head)) << "the header pages are written by Init";
    const OggPages read = ReadOgg(ogg);
    ASSERT_GE(read.pages.size(), 3u);
    ASSERT_GE(read.packets.size(), 4u);
    // The header pages end exactly at the third packet, so audio starts on a fresh page.
    const OggPages headerOnly = ReadOgg(head);
    // Init's pages hold exactly the three Vorbis header packets, all at granule 0.
    ASSERT_EQ(headerOnly.packets.size(), 3u);
    for (const auto& page : headerOnly.pages)
        EXPECT_EQ(page.granule, 0);
    EXPECT_TRUE(read.pages.front().bos);
    for (const auto& page : read.pages)
        EXPECT_EQ(page.serial, 0);
    EXPECT_TRUE(read.pages.back().eos);
    int eosPages = 0;
    for (const auto& page : read.pages)
        eosPages += page.eos ? 1 : 0;
    EXPECT_EQ(eosPages, 1);
    // The final granule counts frames: 3 s × 44100 = 132300, which is pcm.size() / 2.
    EXPECT_EQ(read.pages.back().granule, std::int64_t(pcm.size() / 2)) << "every frame fed is in the file";

    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    // The three header packets are parsed with libvorbis, the first marked as beginning of stream;
    // an error for any of them would fail.
    for (int i = 0; i < 3; ++i) {
        ogg_packet p{};
        p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(read.packets[std::size_t(i)].constData()));
        p.bytes = read.packets[std::size_t(i)].size();
        p.b_o_s = i == 0;
        EXPECT_EQ(vorbis_synthesis_headerin(&info, &comment, &p), 0) << "header packet " << i;
    }
    // The comment header carries no user comments.
    EXPECT_EQ(comment.comments, 0);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.rate, 44100);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    const auto oggInfo = testsupport::RunOggInfo(folder.Path("a.ogg"));
    EXPECT_TRUE(oggInfo.ok) << oggInfo.output.toStdString();
    const auto decoded = testsupport::DecodeAudio(folder.Path("a.ogg"));
    EXPECT_TRUE(decoded.ran && decoded.errors.isEmpty()) << decoded.errors.toStdString();
    EXPECT_NEAR(decoded.seconds, 3.0, 0.05);
    EXPECT_GT(decoded.rms, 0.2);
}

TEST_F(RecorderTest, OggStoppedBeforeAnyBlockStillEndsWithItsEndOfStreamPage)
{
    Recording r;
    // One channel, 22050 Hz and quality 0.005 exercise another setup, and Stop with no block fed
    // must still close the stream.
    ASSERT_EQ(r.encoder->Init(EncoderTypeOgg, PathOf("empty.ogg"), 1, 22050.0f, 0.005f), 1);
    r.encoder->Start();
    r.encoder->Stop();
    const OggPages read = ReadOgg(folder.ReadFile("empty.ogg"));
    ASSERT_FALSE(read.pages.empty());
    EXPECT_TRUE(read.pages.back().eos);
}

class Mp3Test : public RecorderTest {
protected:
    void SetUp() override
    {
        // As in the program folder: the library lies beside the program, by its file name.
        ASSERT_TRUE(QFile::link(SystemLame, folder.Path(Mp3LibraryFileName)));
    }
};

TEST_F(Mp3Test, StereoAndMonoEncodeAtTheStreamsRateAndLengthAndTheChosenBitRate)
{
    struct Case {
        int channels;
        float quality;
        int wantedRate;
        int wantedBitRate;
    } cases[] = {
        {2, 128.0f, 44100, 128000},
        // Mono goes in as pairs of its own samples at half the rate.
        {1, 64.0f, 22050, 64000},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf(c.channels == 2 ? "stereo.mp3" : "mono.mp3");
        Recording r;
        // Both cases give Rate 44100. Mono is expected at 22050 and stereo at 44100, with a bit
        // rate of quality × 1000.
        ASSERT_EQ(r.encoder->Init(EncoderTypeMp3, path, c.channels, Rate, c.quality), 1);
        r.encoder->Start();
        Feed(Tone(4.0, c.channels), {8192, 70000, 2, 4096});
        r.encoder->Stop();
        const QString file = QString::fromStdString(path);
        const auto format = testsupport::ProbeAudio(file);
        EXPECT_EQ(format.codec, "mp3");
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.rate, c.wantedRate);
        EXPECT_EQ(format.bitRate, c.wantedBitRate);
        const auto decoded = testsupport::DecodeAudio(file);
        EXPECT_TRUE(decoded.ran && decoded.errors.isEmpty()) << decoded.errors.toStdString();
        EXPECT_NEAR(decoded.seconds, 4.0, 0.15) << c.channels << " channels";
        EXPECT_GT(decoded.rms, 0.2);
    }
}

// The first write that fails (past the file-size limit here, as on a full disk) is kept
// as its errno, and nothing more goes to the file: it keeps what fit, a WAV's header
// counting exactly that.
TEST_F(Mp3Test, AFailedWriteIsKeptAndTheFileKeepsWhatFit)
{
    // The limit is 20000 bytes, far less than one second of stereo PCM (176400 bytes), so the WAV
    // fails during its first second.
    constexpr rlim_t Limit = 20000;
    const auto second = Tone(1.0, 2);
    for (const int type : {EncoderTypeWav, EncoderTypeMp3, EncoderTypeOgg}) {
        SCOPED_TRACE(type);
        const std::string name = "full" + std::to_string(type);
        Recording r;
        ASSERT_EQ(r.encoder->Init(type, PathOf(name.c_str()), 2, Rate, type == EncoderTypeMp3 ? 128.0f : 0.4f), 1);
        r.encoder->Start();
        {
            testsupport::FileSizeLimit limit(Limit);
            // Feeding stops as soon as WriteError reports a failure, and the loop gives up after
            // 60 s of tone.
            for (int seconds = 0; seconds < 60 && r.encoder->WriteError() == 0; ++seconds)
                Feed(second, {4096});
            EXPECT_EQ(r.encoder->WriteError(), EFBIG);
            const qint64 atFailure = QFileInfo(folder.Path(name.c_str())).size();
            Feed(second, {4096});
            // After the failure, further blocks must not grow the file.
            EXPECT_EQ(QFileInfo(folder.Path(name.c_str())).size(), atFailure) << "nothing after the failure";
            r.encoder->Stop();
        }
        // The error stays readable after the limit's scope ends and after Stop.
        EXPECT_EQ(r.encoder->WriteError(), EFBIG) << "still told after the stop";
        const QByteArray bytes = folder.ReadFile(name.c_str());
        EXPECT_LE(bytes.size(), qsizetype(Limit));
        if (type == EncoderTypeWav) {
            ASSERT_GT(bytes.size(), 44);
            // A WAV's header counts exactly the bytes that reached the file, not the ones that
            // failed.
            EXPECT_EQ(Le32(bytes, 4), std::uint32_t(bytes.size() - 8));
            EXPECT_EQ(Le32(bytes, 40), std::uint32_t(bytes.size() - 44));
        }
    }
}

TEST_F(RecorderTest, AnEncoderThatCannotWorkSaysSoWritesNothingAndLeavesNoFile)
{
    struct Case {
        const char* what;
        int type;
        std::string path;
        float frequency;
        float quality;
    } cases[] = {
        {"type 4", 4, PathOf("x.rec"), Rate, 1.0f},
        {"no MP3 library in the program folder", EncoderTypeMp3, PathOf("x.mp3"), Rate, 128.0f},
        {"a folder that does not exist", EncoderTypeWav, PathOf("missing/x.wav"), Rate, 320.0f},
        {"a rate that libvorbis refuses", EncoderTypeOgg, PathOf("x.ogg"), 1.0e6f, 0.4f},
    };
    const auto pcm = Tone(0.5, 2);
    for (const Case& c : cases) {
        Recording r;
        // Init returns 0, and Start, Feed and Stop afterwards must neither fail nor create the
        // file.
        EXPECT_EQ(r.encoder->Init(c.type, c.path, 2, c.frequency, c.quality), 0) << c.what;
        r.encoder->Start();
        Feed(pcm, {4096});
        r.encoder->Stop();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.path))) << c.what;
    }
}

TEST_F(RecorderTest, AnMp3LibraryWithoutTheEncoderEntryPointsIsRefused)
{
    // A real library, but not LAME.
    ASSERT_TRUE(QFile::link("/usr/lib/x86_64-linux-gnu/libogg.so.0", folder.Path(Mp3LibraryFileName)));
    Recording r;
    EXPECT_EQ(r.encoder->Init(EncoderTypeMp3, PathOf("x.mp3"), 2, Rate, 128.0f), 0);
    EXPECT_FALSE(folder.Exists("x.mp3"));
}

TEST_F(RecorderTest, BlocksGoOnlyToTheActiveEncoderAndNoneAfterItsStop)
{
    const auto pcm = Tone(0.1, 2);
    Recording first, second;
    ASSERT_EQ(first.encoder->Init(EncoderTypeWav, PathOf("1.wav"), 2, Rate, 0), 1);
    ASSERT_EQ(second.encoder->Init(EncoderTypeWav, PathOf("2.wav"), 2, Rate, 0), 1);
    // Blocks fed while no encoder is started reach no file.
    Feed(pcm, {4096});  // nobody active: dropped
    first.encoder->Start();
    Feed(pcm, {4096});
    second.encoder->Start();  // replaces the first as the callback's target
    // With 0.1 s of stereo (17640 bytes), the first file gets one feed and the second gets two.
    Feed(pcm, {4096});
    Feed(pcm, {4096});
    second.encoder->Stop();
    Feed(pcm, {4096});  // after the stop: dropped
    // Stopping the first encoder after it was replaced still completes its file, and ActiveEncoder
    // ends up null.
    first.encoder->Stop();
    EXPECT_EQ(folder.ReadFile("1.wav").size(), 44 + qsizetype(pcm.size() * 2));
    EXPECT_EQ(folder.ReadFile("2.wav").size(), 44 + qsizetype(pcm.size() * 4));
    EXPECT_EQ(ActiveEncoder, nullptr);
}

TEST_F(RecorderTest, DeletingARunningEncoderDetachesItFirst)
{
    IFModEncoder* encoder = CreateFModEncoder();
    ASSERT_EQ(encoder->Init(EncoderTypeWav, PathOf("d.wav"), 2, Rate, 0), 1);
    encoder->Start();
    DeleteFModEncoder(encoder);
    EXPECT_EQ(ActiveEncoder, nullptr);
    const auto pcm = Tone(0.1, 2);
    // The encoder was detached on delete, so this block is dropped and the file keeps only its
    // 44-byte header.
    Feed(pcm, {4096});  // would reach freed memory otherwise
    const QByteArray wav = folder.ReadFile("d.wav");
    ASSERT_EQ(wav.size(), 44);
    EXPECT_EQ(Le32(wav, 4), 36u);
    // DeleteFModEncoder accepts nullptr.
    DeleteFModEncoder(nullptr);
}

}  // namespace
