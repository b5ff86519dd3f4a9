/*
 * Runs ffmpeg, ffprobe or ogginfo as a child process, each with a one-minute limit to start and
 * one to finish, and turns what they print into plain results: decoded length and loudness, stream
 * format, or a pass or fail with the full text.
 */
#include "support/media_check.h"

#include <QProcess>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace testsupport {

namespace {

constexpr int ToolLimitMs = 60000;

struct ToolRun {
    bool ok = false;
    QByteArray out;
    QByteArray err;
};

ToolRun Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    // A tool that fails to start or outlasts the limit leaves ok false and both outputs empty.
    if (!process.waitForStarted(ToolLimitMs) || !process.waitForFinished(ToolLimitMs))
        return run;
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace

DecodedAudio DecodeAudio(const QString& path)
{
    // The rate comes from ffprobe because the raw s16le output carries no header; a rate of 0
    // makes seconds 0.
    const AudioFormat format = ProbeAudio(path);
    const ToolRun run = Run("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "s16le", "-ac", "1", "-"});
    DecodedAudio decoded;
    decoded.ran = run.ok;
    decoded.errors = QString::fromUtf8(run.err).trimmed();
    // Each mono sample is two bytes, and a trailing odd byte is dropped: 88200 bytes at 44100 Hz
    // give 44100 samples, one second.
    const qsizetype samples = run.out.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < samples; ++i) {
        std::int16_t s;
        std::memcpy(&s, run.out.constData() + 2 * i, 2);
        sum += double(s) * double(s);
    }
    // Root mean square over full scale 32768: samples that all read 16384 give 0.5.
    decoded.rms = samples > 0 ? std::sqrt(sum / double(samples)) / 32768.0 : 0;
    decoded.seconds = format.rate > 0 ? double(samples) / format.rate : 0;
    return decoded;
}

AudioFormat ProbeAudio(const QString& path)
{
    const ToolRun run
        = Run("ffprobe",
              {"-v", "error", "-select_streams", "a:0", "-show_entries",
               "stream=codec_name,sample_rate,channels,bit_rate", "-of", "default=noprint_wrappers=1", path});
    AudioFormat format;
    for (const QString& line : QString::fromUtf8(run.out).split('\n')) {
        // Everything after the first '=' is the value; a value that is not a number, such as
        // "N/A", converts to 0 through toInt.
        const QString value = line.section('=', 1);
        if (line.startsWith("codec_name="))
            format.codec = value;
        else if (line.startsWith("sample_rate="))
            format.rate = value.toInt();
        else if (line.startsWith("channels="))
            format.channels = value.toInt();
        else if (line.startsWith("bit_rate="))
            format.bitRate = value.toInt();
    }
    return format;
}

OggInfo RunOggInfo(const QString& path)
{
    const ToolRun run = Run("ogginfo", {path});
    OggInfo info;
    info.output = QString::fromUtf8(run.out + run.err);
    // Both output streams are searched without regard to case, so a nonzero exit or any warning or
    // error word fails the check.
    info.ok = run.ok && !info.output.contains("WARNING", Qt::CaseInsensitive)
        && !info.output.contains("ERROR", Qt::CaseInsensitive);
    return info;
}

}  // namespace testsupport
