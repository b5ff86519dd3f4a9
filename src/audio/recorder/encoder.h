#pragma once
// The recorder: turns decoded PCM blocks into a recording file through one of three
// codecs (MP3, Ogg Vorbis, WAV).
//
// Guarantees:
// - Init, Start, Stop and creating and deleting an encoder run on one thread (the GUI
//   thread); EncoderPcmReadCallback may run on any other.
// - The encoder lock guards ActiveEncoder and every block the callback writes: once Stop
//   has returned, no block is being written or will be written to that encoder, and its
//   file is complete and closed.
// - Output of any size reaches the file whole; nothing is allocated per block.
// - An encoder whose Init failed holds no codec and no file, and leaves no file behind.
// - While it runs, the thread that writes the blocks puts the file on the disk every
//   RecordingSyncPeriod, a WAV header set to what is on the disk only after the samples
//   it counts are there, and the file given to SyncAlongside with it; Stop does the same
//   once more before it returns. A power cut costs at most the last few seconds.
// - The first write that fails (a full disk, the file-size limit, a failed sync) is
//   kept: the encoder writes nothing more, and the file keeps what reached it.
#include <chrono>
#include <cstdint>
#include <string>

// How often a running recording is put on the disk.
inline constexpr std::chrono::seconds RecordingSyncPeriod{2};

// Recorder types of Init.
inline constexpr int EncoderTypeMp3 = 1;
inline constexpr int EncoderTypeOgg = 2;
inline constexpr int EncoderTypeWav = 3;

class IFModEncoder {
public:
    virtual ~IFModEncoder() = default;
    // type 1 MP3, 2 Ogg Vorbis, 3 WAV; path as the file system's bytes (UTF-8); quality
    // kbit/s for MP3, the Vorbis base quality for Ogg, unused for WAV. 1 ok, 0 failure.
    virtual int Init(int type, const std::string& path, int channels, float frequency, float quality) = 0;
    // Makes this encoder the one the callback feeds.
    virtual void Start() = 0;
    // Detaches the encoder, puts out what the codec holds and closes the file.
    virtual void Stop() = 0;
    // One block of interleaved signed 16-bit little-endian samples, of any length.
    virtual void Write(const void* pcm, int bytes) = 0;
    // The errno of the first write of the file that failed, 0 while all went through.
    // Read from any thread.
    virtual int WriteError() const = 0;
    // A file (the recording's log) put on the disk each time the recording is, until
    // Stop; the encoder keeps a descriptor of its own. Before Start.
    virtual void SyncAlongside(int fd) = 0;
};

IFModEncoder* CreateFModEncoder();
// Stops the encoder when it still runs, then destroys it; nothing for none.
void DeleteFModEncoder(IFModEncoder* encoder);

// The sound library's PCM read callback for the recorder's stream (the sound handle is
// not looked at). Always 0.
int EncoderPcmReadCallback(std::uint64_t sound, const void* data, unsigned int length);
// Bytes that reached the callback while no encoder was active, over the whole run: a
// recording's stream delivers only while its encoder is published, so this grows only
// between a Stop and the release of the stream.
std::uint64_t DroppedPcmBytes();

// The encoder the callback feeds, or none; read and written only under the encoder lock.
extern IFModEncoder* ActiveEncoder;
// The encoder lock. It is fair: takers are served in the order they came, and a waiting
// thread sleeps until its turn, so a callback that writes block after block cannot hold
// off Start or Stop for longer than the block being written.
void TakeEncoderLock();
void ReleaseEncoderLock();
