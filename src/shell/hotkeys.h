#pragma once
// Global hotkeys: Alt+X and the media and volume keys.

void InstallHotkeyWindowProc();
void RegisterHotkeys();
void UnregisterHotkeys();
