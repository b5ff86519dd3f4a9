/*
 * Writes the recording log through a QFile opened unbuffered, so each Write goes straight to the
 * file. Line and TimedLine build on Write, and Close forces the data onto the disk before it
 * closes the file.
 */
#include "audio/recording_log.h"

#include "audio/audio_logging.h"

#include "settings/time_text.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool RecordingLog::Open(const QString& path)
{
    // Close comes first, so a log that is still open is synced and closed before the file name
    // changes.
    Close();
    file.setFileName(path);
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    if (!opened)
        qCDebug(lcAudio, "cannot create the song log %s: %s", qUtf8Printable(path), qUtf8Printable(file.errorString()));
    return opened;
}

void RecordingLog::Write(const QString& text)
{
    if (file.isOpen())
        file.write(text.toUtf8());
}

void RecordingLog::Line(const QString& text)
{
    Write(text + "\r\n");
}

void RecordingLog::TimedLine(const QString& text)
{
    Line(FormatNow("%H:%M:%S") + " " + text);
}

void RecordingLog::Close()
{
    if (!file.isOpen())
        return;
    if (::fdatasync(file.handle()) != 0)
        qCDebug(lcAudio, "the song log %s did not reach the disk: %s", qUtf8Printable(file.fileName()),
                strerrordesc_np(errno));
    file.close();
}
