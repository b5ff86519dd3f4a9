#pragma once
// The audio subsystem's debug log, "velmora.audio", silent unless QT_LOGGING_RULES turns
// it on (QT_LOGGING_RULES="velmora.*.debug=true"): the steps of the player that someone
// reading standard error, or a test driving the real program, waits for.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAudio)
