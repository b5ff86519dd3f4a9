#pragma once
// The keyboard as the X server maps it, for the global hotkeys: which keycodes give a
// key symbol in the layout group now active, and which modifier bits the Alt and Num
// Lock keys sit on. The layout comes from the server's keyboard extension and follows
// its notices (a new keymap, another group); a server without the extension gives the
// core mapping's first group.
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace desktop {

// A keycode that gives the symbol, and whether it needs Shift for it.
struct KeyPosition {
    xcb_keycode_t keycode = 0;
    bool shift = false;
    bool operator==(const KeyPosition& o) const { return keycode == o.keycode && shift == o.shift; }
};

class KeyboardLayout {
public:
    KeyboardLayout() = default;
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Reads the layout over the connection and asks for the extension's notices.
    void Open(xcb_connection_t* connection);
    void Close();

    // The keys that give the symbol in the active group: on their first level, or on
    // the Shift level where the first level does not give it.
    std::vector<KeyPosition> PositionsOf(uint32_t keysym) const;
    uint16_t AltMask() const { return altMask; }
    uint16_t NumLockMask() const { return numLockMask; }

    // An event of the connection; true when it changed where symbols sit (the mapping,
    // the keymap or the active group), so that the keys must be grabbed again.
    bool Handle(const xcb_generic_event_t* event);

private:
    void ReadCoreMapping();
    void ReadModifiers();
    bool ReadKeymap();
    std::vector<xcb_keycode_t> CoreKeycodesOf(uint32_t keysym) const;
    uint16_t ModifierMaskOf(uint32_t keysym, uint16_t fallback) const;
    bool ShiftGivesLevel(uint32_t keycode, uint32_t group, uint32_t level) const;
    void FreeKeymap();

    xcb_connection_t* connection = nullptr;
    // The core mapping: (keycode - minKeycode) * keysymsPerKeycode + column.
    xcb_keycode_t minKeycode = 0;
    int keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;
    uint16_t altMask = XCB_MOD_MASK_1;
    uint16_t numLockMask = XCB_MOD_MASK_2;
    // The keyboard extension; without it, keymap stays null.
    uint8_t xkbEventBase = 0;
    int32_t deviceId = -1;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

}  // namespace desktop
