/*
 * Defines the audio log category and cleans outside text for log lines: control characters and
 * line and paragraph separators go, and a URL also loses any user information before its host.
 */
#include "audio/audio_logging.h"

#include <algorithm>

// Debug lines are off by default: only info and above pass unless a rule enables them.
Q_LOGGING_CATEGORY(lcAudio, "velmora.audio", QtInfoMsg)

QString LogSafeText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (QChar c : text) {
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            safe += c;
    }
    return safe;
}

QString UrlForLog(const QString& url)
{
    QString text = LogSafeText(url);
    const qsizetype scheme = text.indexOf("://");
    const qsizetype hostStart = scheme < 0 ? 0 : scheme + 3;
    qsizetype hostEnd = text.size();
    for (QChar end : {QChar('/'), QChar('?'), QChar('#')}) {
        const qsizetype at = text.indexOf(end, hostStart);
        if (at >= 0)
            hostEnd = std::min(hostEnd, at);
    }
    const qsizetype at = hostEnd > hostStart ? text.lastIndexOf('@', hostEnd - 1) : -1;
    if (at >= hostStart)
        text.remove(hostStart, at + 1 - hostStart);
    return text;
}
