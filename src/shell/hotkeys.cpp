#include "shell/hotkeys.h"

// Global hotkeys land with their own change; until then no key is grabbed.
void InstallHotkeyWindowProc() {}
void RegisterHotkeys() {}
void UnregisterHotkeys() {}
