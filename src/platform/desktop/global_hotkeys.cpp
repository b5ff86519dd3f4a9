#include "platform/desktop/global_hotkeys.h"

#include <QSocketNotifier>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace desktop {
namespace {

constexpr uint32_t KeySymNumLock = 0xff7f;
constexpr uint32_t KeySymAltLeft = 0xffe9;
constexpr uint16_t DefaultAltMask = XCB_MOD_MASK_1;
constexpr uint16_t DefaultNumLockMask = XCB_MOD_MASK_2;

struct Grabbed {
    uint32_t keysym;
    bool alt;
    std::vector<xcb_keycode_t> keycodes;
};

struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    xcb_keycode_t minKeycode = 0;
    int keysymsPerKeycode = 0;
    std::vector<xcb_keysym_t> keysyms;  // (keycode - minKeycode) * keysymsPerKeycode + column
    uint16_t altMask = DefaultAltMask;
    uint16_t numLockMask = DefaultNumLockMask;
    std::vector<Grabbed> grabbed;
};

Display display;
HotkeyHandler handler;

void ReadKeyboardMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(display.connection);
    display.minKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        display.connection, xcb_get_keyboard_mapping(display.connection, setup->min_keycode, uint8_t(count)), nullptr);
    display.keysyms.clear();
    display.keysymsPerKeycode = 0;
    if (!reply)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    display.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
    display.keysymsPerKeycode = reply->keysyms_per_keycode;
    free(reply);
}

std::vector<xcb_keycode_t> KeycodesOf(uint32_t keysym)
{
    std::vector<xcb_keycode_t> codes;
    const int per = display.keysymsPerKeycode;
    for (size_t i = 0; per > 0 && i < display.keysyms.size(); ++i) {
        const xcb_keycode_t code = xcb_keycode_t(display.minKeycode + int(i) / per);
        if (display.keysyms[i] == keysym && (codes.empty() || codes.back() != code))
            codes.push_back(code);
    }
    return codes;
}

// The modifier bit that a key symbol sits on, or the fallback.
uint16_t ModifierMaskOf(uint32_t keysym, uint16_t fallback)
{
    const std::vector<xcb_keycode_t> codes = KeycodesOf(keysym);
    xcb_get_modifier_mapping_reply_t* reply
        = xcb_get_modifier_mapping_reply(display.connection, xcb_get_modifier_mapping(display.connection), nullptr);
    if (!reply)
        return fallback;
    const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
    const int per = reply->keycodes_per_modifier;
    uint16_t mask = fallback;
    for (int m = 0; m < 8 && mask == fallback; ++m)
        for (int k = 0; k < per; ++k)
            for (xcb_keycode_t code : codes)
                if (map[m * per + k] == code && code != 0)
                    mask = uint16_t(1u << m);
    free(reply);
    return mask;
}

void ReadModifiers()
{
    display.altMask = ModifierMaskOf(KeySymAltLeft, DefaultAltMask);
    display.numLockMask = ModifierMaskOf(KeySymNumLock, DefaultNumLockMask);
}

// The key's own modifiers with the four lock variants.
struct Masks {
    uint16_t alt;
    uint16_t numLock;
};

std::vector<uint16_t> ModifierVariants(bool alt, Masks masks)
{
    const uint16_t base = alt ? masks.alt : 0;
    const uint16_t lock = XCB_MOD_MASK_LOCK;
    const uint16_t num = masks.numLock;
    return {base, uint16_t(base | lock), uint16_t(base | num), uint16_t(base | lock | num)};
}

std::vector<uint16_t> ModifierVariants(bool alt)
{
    return ModifierVariants(alt, Masks{display.altMask, display.numLockMask});
}

int GrabKeycodes(const Grabbed& key)
{
    int refused = 0;
    for (xcb_keycode_t code : key.keycodes) {
        bool held = false;
        for (uint16_t mods : ModifierVariants(key.alt)) {
            xcb_generic_error_t* error
                = xcb_request_check(display.connection,
                                    xcb_grab_key_checked(display.connection, 1, display.root, mods, code,
                                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error) {
                held = true;  // BadAccess: another program holds the key
                free(error);
            }
        }
        refused += held ? 1 : 0;
    }
    return refused;
}

void UngrabKeycodes(const Grabbed& key, const std::vector<xcb_keycode_t>& codes, Masks masks)
{
    for (xcb_keycode_t code : codes)
        for (uint16_t mods : ModifierVariants(key.alt, masks))
            xcb_ungrab_key(display.connection, code, display.root, mods);
    xcb_flush(display.connection);
}

void UngrabKeycodes(const Grabbed& key)
{
    UngrabKeycodes(key, key.keycodes, Masks{display.altMask, display.numLockMask});
}

// A key whose keycodes stay keeps its grabs: releasing and grabbing again would leave
// a moment in which a press goes to the focused window instead.
void RegrabAll()
{
    const Masks old{display.altMask, display.numLockMask};
    ReadKeyboardMapping();
    ReadModifiers();
    const bool modifiersMoved = old.alt != display.altMask || old.numLock != display.numLockMask;
    for (Grabbed& key : display.grabbed) {
        std::vector<xcb_keycode_t> codes = KeycodesOf(key.keysym);
        if (codes == key.keycodes && !modifiersMoved)
            continue;
        std::vector<xcb_keycode_t> dropped;
        for (xcb_keycode_t code : key.keycodes)
            if (modifiersMoved || std::find(codes.begin(), codes.end(), code) == codes.end())
                dropped.push_back(code);
        UngrabKeycodes(key, dropped, old);
        key.keycodes = std::move(codes);
        GrabKeycodes(key);
    }
}

void KeyPressed(const xcb_key_press_event_t* press)
{
    const bool alt = (press->state & display.altMask) != 0;
    for (const Grabbed& key : display.grabbed) {
        if (key.alt != alt)
            continue;
        for (xcb_keycode_t code : key.keycodes)
            if (code == press->detail && handler) {
                handler(key.keysym, key.alt);
                return;
            }
    }
}

void HandleEvent(xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
        KeyPressed(reinterpret_cast<xcb_key_press_event_t*>(event));
        break;
    case XCB_MAPPING_NOTIFY: {
        const auto* notify = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (notify->request != XCB_MAPPING_POINTER)
            RegrabAll();
        break;
    }
    default:
        break;  // errors of unchecked requests and everything else
    }
}

void Disconnect()
{
    display.notifier.reset();
    if (display.connection)
        xcb_disconnect(display.connection);
    display = Display();
}

// Handles what the connection has read, including events read during our own requests.
void DrainEvents(bool readSocket)
{
    if (!display.connection)
        return;
    while (xcb_generic_event_t* event
           = readSocket ? xcb_poll_for_event(display.connection) : xcb_poll_for_queued_event(display.connection)) {
        HandleEvent(event);
        free(event);
    }
    if (xcb_connection_has_error(display.connection))
        Disconnect();
}

}  // namespace

void SetHotkeyHandler(HotkeyHandler h)
{
    handler = std::move(h);
}

bool ConnectHotkeyDisplay(const QString& name)
{
    Disconnect();
    const QByteArray displayName = name.toLocal8Bit();
    if (name.isEmpty() && !std::getenv("DISPLAY"))
        return false;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return false;
    }
    display.connection = connection;
    display.root = screens.data->root;
    ReadKeyboardMapping();
    ReadModifiers();
    display.notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(display.notifier.get(), &QSocketNotifier::activated, [] { DrainEvents(true); });
    return true;
}

bool HotkeyDisplayConnected()
{
    return display.connection != nullptr;
}

int GrabHotkey(uint32_t keysym, bool alt)
{
    static bool triedOnce = false;
    if (!display.connection && !triedOnce) {
        triedOnce = true;
        ConnectHotkeyDisplay();
    }
    if (!display.connection)
        return -1;
    Grabbed key{keysym, alt, KeycodesOf(keysym)};
    const int refused = GrabKeycodes(key);
    bool known = false;
    for (Grabbed& g : display.grabbed)
        if (g.keysym == keysym && g.alt == alt) {
            g.keycodes = key.keycodes;
            known = true;
        }
    if (!known)
        display.grabbed.push_back(key);
    DrainEvents(false);
    return refused;
}

void UngrabHotkey(uint32_t keysym, bool alt)
{
    if (!display.connection)
        return;
    for (auto it = display.grabbed.begin(); it != display.grabbed.end(); ++it) {
        if (it->keysym == keysym && it->alt == alt) {
            UngrabKeycodes(*it);
            display.grabbed.erase(it);
            break;
        }
    }
    DrainEvents(false);
}

}  // namespace desktop
