#pragma once
// The shell's debug log, "velmora.shell", silent unless QT_LOGGING_RULES turns it on
// (QT_LOGGING_RULES="velmora.*.debug=true"): the end of the start-up, which someone
// reading standard error, or a test driving the real program, waits for.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
