#pragma once
// The file, archive, picture and TCP layer's diagnostics, under "velmora.io": off unless
// the logging rules switch them on (QT_LOGGING_RULES="velmora.*.debug=true"). One debug
// line where a failure is found, saying what failed and why; never a password, a proxy
// login or any other secret.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcIo)
