#pragma once
// System-wide hotkeys on X11: key grabs on the root window, over a connection of our
// own to the X display (so they work whatever platform Qt itself runs on). A key is
// grabbed on the keycodes that give its symbol in the active layout group (with Shift
// where the symbol sits on a key's Shift level), also with Caps Lock and Num Lock on;
// a grab that another program already holds is refused by the server and ignored.
// When the keyboard mapping or the active group changes, the keys are grabbed again
// on their new keycodes. Without an X display every call is a harmless no-op.
//
// Key presses are read on the GUI thread while Qt's loop runs (a socket notifier) and
// reported to the handler. While a popup of ours holds the keyboard the grabs get no
// presses: Qt's own connection reads them, and a filter hands the hotkeys among them
// to the handler.
#include <QString>
#include <cstdint>
#include <functional>

namespace desktop {

// Key symbols of the keys the program grabs.
inline constexpr uint32_t KeySymLowerX = 0x0078;
inline constexpr uint32_t KeySymAudioLowerVolume = 0x1008FF11;
inline constexpr uint32_t KeySymAudioRaiseVolume = 0x1008FF13;
inline constexpr uint32_t KeySymAudioPlay = 0x1008FF14;
inline constexpr uint32_t KeySymAudioStop = 0x1008FF15;
inline constexpr uint32_t KeySymAudioPrev = 0x1008FF16;
inline constexpr uint32_t KeySymAudioNext = 0x1008FF17;
inline constexpr uint32_t KeySymAudioPause = 0x1008FF31;

// Called with the grabbed key's symbol and whether it was the Alt variant.
using HotkeyHandler = std::function<void(uint32_t keysym, bool alt)>;
void SetHotkeyHandler(HotkeyHandler handler);

// Opens the connection to the display (empty: $DISPLAY), closing one open before.
// False when there is no X display. The first grab connects by itself.
bool ConnectHotkeyDisplay(const QString& display = QString());
bool HotkeyDisplayConnected();

// Grabs the key on every keycode that carries the symbol; the number of keycodes the
// server refused (held by another program), -1 without a display.
int GrabHotkey(uint32_t keysym, bool alt);
// Releases the grabs of that key.
void UngrabHotkey(uint32_t keysym, bool alt);

// A key press that Qt read from the same display (X keycode and state): when it is a
// grabbed key, the handler gets it as from the grab, and the result is true.
bool ActOnPopupKeyPress(uint8_t keycode, uint16_t state);

}  // namespace desktop
