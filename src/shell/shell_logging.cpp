#include "shell/shell_logging.h"

// Debug lines are off by default: only info and above pass unless a rule enables them.
Q_LOGGING_CATEGORY(lcShell, "velmora.shell", QtInfoMsg)
