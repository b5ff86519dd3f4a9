#pragma once
// Playback's and recording's diagnostics, under "velmora.audio": off unless the logging
// rules switch them on (QT_LOGGING_RULES="velmora.*.debug=true"). One debug line where a
// failure is found, saying what failed and why; never a password, a proxy login or any
// other secret.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)

#include <QString>

// Outside text for a log line, the recording log and its pane: CR, LF and every other
// control character go.
QString LogSafeText(const QString& text);
// A stream URL as a log line or the recording log shows it: without the user and
// password that it may carry, and without control characters.
QString UrlForLog(const QString& url);
