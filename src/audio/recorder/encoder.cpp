#include "audio/recorder/encoder.h"

#include "audio/recorder/codec_mp3.h"
#include "audio/recorder/codec_ogg.h"
#include "audio/recorder/codec_wav.h"
#include "audio/recorder/encoder_output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

IFModEncoder* ActiveEncoder = nullptr;

namespace {

std::atomic<std::uint64_t> DroppedBytes{0};

// A ticket lock: each taker draws the next number and sleeps until that number is
// served. A thread that releases and takes again at once queues behind one that waits.
std::atomic<std::uint32_t> EncoderLockNext{0};
std::atomic<std::uint32_t> EncoderLockServing{0};

}  // namespace

void TakeEncoderLock()
{
    const std::uint32_t ticket = EncoderLockNext.fetch_add(1, std::memory_order_relaxed);
    for (std::uint32_t now = EncoderLockServing.load(std::memory_order_acquire); now != ticket;
         now = EncoderLockServing.load(std::memory_order_acquire))
        EncoderLockServing.wait(now, std::memory_order_acquire);
}

void ReleaseEncoderLock()
{
    EncoderLockServing.fetch_add(1, std::memory_order_release);
    EncoderLockServing.notify_all();
}

namespace {

std::unique_ptr<IFModEncoderCodec> MakeCodec(int type)
{
    switch (type) {
    case EncoderTypeMp3:
        return std::make_unique<FModEncoderCodecMp3>();
    case EncoderTypeOgg:
        return std::make_unique<FModEncoderCodecOgg>();
    case EncoderTypeWav:
        return std::make_unique<FModEncoderCodecWav>();
    default:
        return nullptr;
    }
}

class FModEncoder final : public IFModEncoder {
public:
    ~FModEncoder() override { Stop(); }
    int Init(int type, const std::string& path, int channels, float frequency, float quality) override;
    void Start() override;
    void Stop() override;
    void Write(const void* pcm, int bytes) override;
    int WriteError() const override { return writeError.load(std::memory_order_relaxed); }
    void SyncAlongside(int fd) override;

private:
    std::unique_ptr<IFModEncoderCodec> codec;
    EncoderOutput output;
    std::FILE* file = nullptr;
    std::atomic<int> writeError{0};
    int alongside = -1;
    std::chrono::steady_clock::time_point syncDue{};
    bool wav = false;
    int blockAlign = 0;
    // A block that ends inside a frame leaves its tail here for the next one, so the
    // codec always sees whole frames (the pairs LAME reads, the frames of Vorbis).
    std::array<unsigned char, 16> carry{};
    std::size_t frameBytes = 1;
    std::size_t carried = 0;

    void PutOnDisk();
    void NoteError() { writeError.store(output.Error(), std::memory_order_relaxed); }
    void CloseFile();
};

int FModEncoder::Init(int type, const std::string& path, int channels, float frequency, float quality)
{
    codec.reset();
    CloseFile();
    writeError.store(0, std::memory_order_relaxed);
    codec = MakeCodec(type);
    if (!codec)
        return 0;
    if (codec->Init() == 0) {
        codec.reset();
        return 0;
    }
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        codec.reset();
        return 0;
    }
    output.SetFile(file);
    if (codec->Begin(channels, frequency, quality, output) == 0) {
        // A recording that cannot work leaves no empty file behind.
        codec.reset();
        output.SetFile(nullptr);
        output.Flush();
        CloseFile();
        std::remove(path.c_str());
        return 0;
    }
    output.Flush();
    if (std::fflush(file) != 0)  // the file shows its header from the start
        output.Fail(errno);
    NoteError();
    syncDue = std::chrono::steady_clock::now() + RecordingSyncPeriod;
    wav = type == EncoderTypeWav;
    blockAlign = channels * 2;
    frameBytes = type == EncoderTypeMp3 ? 4 : type == EncoderTypeOgg ? std::size_t(channels) * 2 : 1;
    if (frameBytes > carry.size())
        frameBytes = 1;
    carried = 0;
    return 1;
}

void FModEncoder::Start()
{
    TakeEncoderLock();
    ActiveEncoder = this;
    ReleaseEncoderLock();
}

void FModEncoder::Stop()
{
    TakeEncoderLock();
    if (ActiveEncoder == this)
        ActiveEncoder = nullptr;
    ReleaseEncoderLock();
    // From here no callback reaches this encoder.
    if (codec) {
        codec->Finish(output);
        output.Flush();
        codec->Close();
        codec.reset();
    }
    if (file) {
        PutOnDisk();
        if (std::fclose(file) != 0)
            output.Fail(errno);
        file = nullptr;
        NoteError();
    }
    CloseFile();
}

void FModEncoder::SyncAlongside(int fd)
{
    if (alongside >= 0)
        ::close(alongside);
    alongside = fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
}

// The samples first, then a WAV header that counts them: whatever the disk holds after
// a cut, its header never claims more than is there.
void FModEncoder::PutOnDisk()
{
    output.Flush();
    if (std::fflush(file) != 0)
        output.Fail(errno);
    const int fd = fileno(file);
    if (::fdatasync(fd) != 0)
        output.Fail(errno);
    if (wav) {
        WriteWavSizes(file, blockAlign);
        if (::fdatasync(fd) != 0)
            output.Fail(errno);
    }
    if (alongside >= 0)
        ::fdatasync(alongside);  // the log's own failures are not the recording's
    NoteError();
}

void FModEncoder::Write(const void* pcm, int bytes)
{
    if (!codec || !pcm || bytes <= 0 || output.Error() != 0)
        return;
    const auto* at = static_cast<const unsigned char*>(pcm);
    auto left = static_cast<std::size_t>(bytes);
    if (carried > 0) {
        const std::size_t piece = std::min(frameBytes - carried, left);
        std::memcpy(carry.data() + carried, at, piece);
        carried += piece;
        at += piece;
        left -= piece;
        if (carried < frameBytes)
            return;
        codec->Encode(carry.data(), static_cast<int>(frameBytes), output);
        carried = 0;
    }
    const std::size_t whole = left / frameBytes * frameBytes;
    if (whole > 0)
        codec->Encode(at, static_cast<int>(whole), output);
    carried = left - whole;
    std::memcpy(carry.data(), at + whole, carried);
    output.Flush();
    const auto now = std::chrono::steady_clock::now();
    if (file && now >= syncDue) {
        syncDue = now + RecordingSyncPeriod;
        PutOnDisk();  // on this thread, so the WAV header never meets a block half written
    }
    NoteError();
}

void FModEncoder::CloseFile()
{
    if (file)
        std::fclose(file);
    file = nullptr;
    output.SetFile(nullptr);
    if (alongside >= 0)
        ::close(alongside);
    alongside = -1;
}

}  // namespace

IFModEncoder* CreateFModEncoder()
{
    return new FModEncoder();
}

void DeleteFModEncoder(IFModEncoder* encoder)
{
    delete encoder;
}

int EncoderPcmReadCallback(std::uint64_t, const void* data, unsigned int length)
{
    TakeEncoderLock();
    if (ActiveEncoder)
        ActiveEncoder->Write(data, static_cast<int>(std::min<unsigned int>(length, 0x7FFFFFFF)));
    else
        DroppedBytes.fetch_add(length, std::memory_order_relaxed);
    ReleaseEncoderLock();
    return 0;
}

std::uint64_t DroppedPcmBytes()
{
    return DroppedBytes.load(std::memory_order_relaxed);
}
