#pragma once
// Playback's and recording's diagnostics, under "velmora.audio": off unless the logging
// rules switch them on (QT_LOGGING_RULES="velmora.*.debug=true"). One debug line where a
// failure is found, saying what failed and why; never a password, a proxy login or any
// other secret.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)
