#pragma once
// What the real tools say of a recorded file: ffmpeg decodes it (errors, duration,
// loudness), ffprobe gives its rate and channels, ogginfo checks an Ogg stream.
#include <QString>

namespace testsupport {

struct DecodedAudio {
    bool ran = false;    // ffmpeg ran and ended with 0
    QString errors;      // what `ffmpeg -v error` printed
    double seconds = 0;  // decoded length
    double rms = 0;      // loudness of the decoded samples, 0..1 of full scale
};

struct AudioFormat {
    QString codec;  // "mp3", "vorbis", "pcm_s16le"
    int rate = 0;
    int channels = 0;
    int bitRate = 0;  // bit/s, 0 when the tool gives none
};

// Decodes the whole file to mono 16-bit PCM at its own rate.
DecodedAudio DecodeAudio(const QString& path);
AudioFormat ProbeAudio(const QString& path);
// ogginfo's whole output; ok when it ended with 0 and printed no warning or error.
struct OggInfo {
    bool ok = false;
    QString output;
};
OggInfo RunOggInfo(const QString& path);

}  // namespace testsupport
