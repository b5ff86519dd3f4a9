/*
 * Writes one audio debug line when a stream did not open or a connect wait ran out. Every URL
 * passes through UrlForLog, so no login text reaches the log.
 */
#include "audio/connect_failure_lines.h"

#include "audio/audio_logging.h"
#include "audio/playback.h"

void LogStreamNotOpened(const QString& listedUrl, bool redirected, sound::Result result)
{
    const QString listed = UrlForLog(listedUrl);
    // An empty CurrentStreamUrl after a redirect means the server's answer named no location, so
    // no library error is added for that case.
    if (redirected && CurrentStreamUrl.isEmpty())
        qCDebug(lcAudio).noquote() << "stream" << listed << "not opened: its server's 302 answer named no location";
    else if (redirected)
        qCDebug(lcAudio).noquote() << "stream" << listed << "not opened: its server redirected it to"
                                   << UrlForLog(CurrentStreamUrl) + "," << sound::ErrorText(result);
    else
        qCDebug(lcAudio).noquote() << "stream" << listed << "not opened:" << sound::ErrorText(result);
}

void LogConnectTimeOut(sound::OpenState state, unsigned int percent, int ticks)
{
    const QString url = UrlForLog(CurrentStreamUrl);
    // A stream still connecting had no answer at all; any other state means a partly filled
    // buffer, shown with its percent.
    if (state == sound::OpenConnecting)
        qCDebug(lcAudio).noquote() << "stream" << url << "given up after" << ticks
                                   << "ticks: the server has not answered";
    else
        qCDebug(lcAudio).noquote() << "stream" << url << "given up after" << ticks
                                   << "ticks: the server answered but sent only" << QString::number(percent) + "%"
                                   << "of the stream buffer";
}
