#pragma once
// Global hotkeys: Alt+X and the media and volume keys, answered also while another
// program has the focus. Their actions are the player buttons' events posted into the
// queue, a close of the main window, or a direct change of the volume.
#include <vector>

// One registered hotkey.
struct THotkey {
    const void* hwnd = nullptr;  // the window the key is registered for
    int id = 0;
    int key = 0;       // virtual-key code
    int modifier = 0;  // MOD_ALT = 1
};

inline constexpr int HotkeyModAlt = 1;
inline constexpr int VkVolumeUp = 0xAF;
inline constexpr int VkVolumeDown = 0xAE;
inline constexpr int VkMediaStop = 0xB2;
inline constexpr int VkMediaPlayPause = 0xB3;
inline constexpr int VkMediaNext = 0xB0;
inline constexpr int VkMediaPrevious = 0xB1;
inline constexpr int VkX = 0x58;

// One entry per key: X11 releases grabs key by key, so that disabling the hotkeys can
// release all seven.
extern std::vector<THotkey> HotkeyList;

// Routes the desktop's hotkey presses to HotkeyWindowProc.
void InstallHotkeyWindowProc();
// Registers the seven keys for MainWindow. Always 0.
int RegisterHotkeys();
// Releases every key in HotkeyList; the list stays. Always 0.
int UnregisterHotkeys();
// A hotkey press: acts only while the hotkeys are on.
void HotkeyWindowProc(int key, int modifier);
