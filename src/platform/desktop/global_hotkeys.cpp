/*
 * Keeps global key grabs on the X root window over its own xcb connection, held in one file-level
 * Display. GrabHotkey records each key with the keycodes KeyboardLayout gives for its symbol, and
 * grabs each keycode with the key's own modifiers in all four Caps Lock and Num Lock combinations.
 * The socket notifier drains events into HandleEvent, which passes key presses that match a
 * grabbed key to the handler and lets mapping or group changes move the grabs through RegrabAll.
 * After each of its own requests, DrainEvents(false) handles the events xcb read while it waited
 * for replies.
 */
#include "platform/desktop/global_hotkeys.h"

#include "platform/desktop/keyboard_layout.h"
#include "platform/desktop/popup_key_filter.h"

#include <QSocketNotifier>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace desktop {
namespace {

// One hotkey: its symbol, whether Alt is part of it, and the keycodes it was last grabbed on, each
// with whether Shift is needed. RegrabAll and GrabbedKeyOf both work from these positions.
struct Grabbed {
    uint32_t keysym;
    bool alt;
    std::vector<KeyPosition> positions;
};

// All connection state. A null connection means no display, and the public calls that use the
// display check it first.
struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    KeyboardLayout layout;
    std::vector<Grabbed> grabbed;
};

Display display;
// Lives outside Display, so it survives reconnects and may be set before any connection exists.
HotkeyHandler handler;

// The modifier bits a grab is made with.
struct Masks {
    uint16_t alt;
    uint16_t numLock;
};

Masks CurrentMasks()
{
    // The bits come from the layout's last read of the modifier map.
    return Masks{display.layout.AltMask(), display.layout.NumLockMask()};
}

// The key's own modifiers.
uint16_t OwnModifiers(const Grabbed& key, KeyPosition position, Masks masks)
{
    return uint16_t((key.alt ? masks.alt : 0) | (position.shift ? XCB_MOD_MASK_SHIFT : 0));
}

// The key's own modifiers with the four lock variants.
std::vector<uint16_t> ModifierVariants(uint16_t base, Masks masks)
{
    // A grab matches only the exact modifier state, so each position is grabbed four times. With
    // Num Lock on Mod2, a Shift key is grabbed with Shift, Shift+Lock, Shift+Mod2 and
    // Shift+Lock+Mod2.
    const uint16_t lock = XCB_MOD_MASK_LOCK;
    const uint16_t num = masks.numLock;
    return {base, uint16_t(base | lock), uint16_t(base | num), uint16_t(base | lock | num)};
}

int GrabPositions(const Grabbed& key)
{
    // Counts keycodes, not requests: a position counts once as refused when any of its four grabs
    // returns an error. Each check waits for the server's reply, which is why the callers drain
    // queued events afterwards.
    int refused = 0;
    for (KeyPosition position : key.positions) {
        bool held = false;
        for (uint16_t mods : ModifierVariants(OwnModifiers(key, position, CurrentMasks()), CurrentMasks())) {
            xcb_generic_error_t* error
                = xcb_request_check(display.connection,
                                    xcb_grab_key_checked(display.connection, 1, display.root, mods, position.keycode,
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

// The masks are passed in so that RegrabAll can release with the bits the grabs were made with,
// even after the modifier map has changed.
void UngrabPositions(const Grabbed& key, const std::vector<KeyPosition>& positions, Masks masks)
{
    for (KeyPosition position : positions)
        for (uint16_t mods : ModifierVariants(OwnModifiers(key, position, masks), masks))
            xcb_ungrab_key(display.connection, position.keycode, display.root, mods);
    // Ungrab requests are unchecked, so nothing sends them until this flush.
    xcb_flush(display.connection);
}

// A key whose places stay keeps its grabs: releasing and grabbing again would leave
// a moment in which a press goes to the focused window instead.
void RegrabAll(Masks old)
{
    // When the Alt or Num Lock bit moved, every old grab carries stale modifiers and all its
    // positions are released. Otherwise only keycodes missing from the new list are released. For
    // example, {53} becoming {53, 60} releases nothing and grabs both.
    const Masks now = CurrentMasks();
    const bool modifiersMoved = old.alt != now.alt || old.numLock != now.numLock;
    for (Grabbed& key : display.grabbed) {
        std::vector<KeyPosition> positions = display.layout.PositionsOf(key.keysym);
        if (positions == key.positions && !modifiersMoved)
            continue;
        std::vector<KeyPosition> dropped;
        for (KeyPosition position : key.positions)
            if (modifiersMoved || std::find(positions.begin(), positions.end(), position) == positions.end())
                dropped.push_back(position);
        UngrabPositions(key, dropped, old);
        key.positions = std::move(positions);
        GrabPositions(key);
    }
}

// The grabbed key that a press of the keycode with that state is, if any.
const Grabbed* GrabbedKeyOf(uint8_t keycode, uint16_t state)
{
    const Masks masks = CurrentMasks();
    // Only the modifier bits: the group and the pointer buttons lie above them.
    const uint16_t mods = uint16_t(state & 0xff & ~(XCB_MOD_MASK_LOCK | masks.numLock));
    for (const Grabbed& key : display.grabbed)
        for (KeyPosition position : key.positions)
            if (position.keycode == keycode && OwnModifiers(key, position, masks) == mods)
                return &key;
    return nullptr;
}

bool ActOn(const Grabbed* key)
{
    if (!key)
        return false;
    // A matched key gives true even when no handler is set.
    if (handler)
        handler(key->keysym, key->alt);
    return true;
}

void HandleEvent(xcb_generic_event_t* event)
{
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
        const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        ActOn(GrabbedKeyOf(press->detail, press->state));
        return;
    }
    // The masks are taken before the layout handles the event, because Handle may reread the
    // modifier map and RegrabAll must release with the old bits.
    const Masks old = CurrentMasks();
    if (display.layout.Handle(event))
        RegrabAll(old);
    // Errors of unchecked requests and everything else are dropped.
}

void Disconnect()
{
    // The notifier is removed before the connection closes its socket. The grab list is cleared
    // because the server drops a client's grabs when it disconnects.
    display.notifier.reset();
    display.layout.Close();
    if (display.connection)
        xcb_disconnect(display.connection);
    display.connection = nullptr;
    display.root = 0;
    display.grabbed.clear();
}

// Handles what the connection has read, including events read during our own requests.
void DrainEvents(bool readSocket)
{
    if (!display.connection)
        return;
    // readSocket is true only from the notifier, which reads new data from the socket. Otherwise
    // only events xcb already queued while waiting for replies are handled. Neither call blocks.
    while (xcb_generic_event_t* event
           = readSocket ? xcb_poll_for_event(display.connection) : xcb_poll_for_queued_event(display.connection)) {
        HandleEvent(event);
        free(event);
    }
    // Once the connection has failed it is closed here, and the calls that check the connection
    // then act as they do without a display.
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
    // Any earlier connection is dropped first, together with its grab list, so the new connection
    // starts with no grabs.
    Disconnect();
    const QByteArray displayName = name.toLocal8Bit();
    // With no name and no $DISPLAY there is nothing to connect to, so the call returns false
    // without trying.
    if (name.isEmpty() && !std::getenv("DISPLAY"))
        return false;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(name.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // freed with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Steps to the screen number taken from the display name, so ":0.1" gives screen 1. A number
    // past the last screen fails.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return false;
    }
    display.connection = connection;
    display.root = screens.data->root;
    // The layout reads its mappings synchronously here. Events that arrive meanwhile are handled
    // by the DrainEvents(false) at the end.
    display.layout.Open(connection);
    display.notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(display.notifier.get(), &QSocketNotifier::activated, [] { DrainEvents(true); });
    InstallPopupKeyFilter();
    DrainEvents(false);
    return true;
}

bool HotkeyDisplayConnected()
{
    return display.connection != nullptr;
}

int GrabHotkey(uint32_t keysym, bool alt)
{
    // Set only by a call that finds no connection. After one failed attempt, grabs return -1
    // without trying to connect again.
    static bool triedOnce = false;
    if (!display.connection && !triedOnce) {
        triedOnce = true;
        ConnectHotkeyDisplay();
    }
    if (!display.connection)
        return -1;
    // Grabbing a key that is already listed grabs its current positions again and replaces its
    // stored positions, so the list gets no duplicate entry.
    Grabbed key{keysym, alt, display.layout.PositionsOf(keysym)};
    const int refused = GrabPositions(key);
    bool known = false;
    for (Grabbed& g : display.grabbed)
        if (g.keysym == keysym && g.alt == alt) {
            g.positions = key.positions;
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
            // Releases with the current masks. RegrabAll keeps these equal to the masks the grabs
            // were made with.
            UngrabPositions(*it, it->positions, CurrentMasks());
            display.grabbed.erase(it);
            break;
        }
    }
    DrainEvents(false);
}

bool ActOnPopupKeyPress(uint8_t keycode, uint16_t state)
{
    // Matches the press the same way as presses from the grabs, so the handler sees no difference
    // between the two. Without a display the result is false.
    return display.connection && ActOn(GrabbedKeyOf(keycode, state));
}

}  // namespace desktop
