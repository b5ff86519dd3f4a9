/*
 * Finds which X keycodes produce a key symbol, and which modifier bits Alt and Num Lock use, for
 * the hotkey grabs. Open reads the core keyboard mapping and the modifier map, then tries to set
 * up the XKB extension through xkbcommon. When that succeeds, PositionsOf uses the compiled keymap
 * and the tracked group; otherwise it falls back to the first two columns of the core mapping.
 * Handle keeps all of this current from mapping and XKB events, and returns true when positions
 * may have changed, which is the caller's cue to grab again. Close returns the object to its
 * unopened state.
 */
#include "platform/desktop/keyboard_layout.h"

#include "platform/desktop/xcb_xkb.h"
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

namespace desktop {
namespace {

constexpr uint32_t KeySymNumLock = 0xff7f;
constexpr uint32_t KeySymAltLeft = 0xffe9;
// Used when no key with the symbol sits in the modifier map: Mod1 for Alt and Mod2 for Num Lock.
constexpr uint16_t DefaultAltMask = XCB_MOD_MASK_1;
constexpr uint16_t DefaultNumLockMask = XCB_MOD_MASK_2;
// In the core mapping each keycode has keysymsPerKeycode columns. Column 0 is the unshifted symbol
// of the first group, and column 1 is its Shift level.
constexpr int CoreShiftColumn = 1;
// Room for the masks xkb_keymap_key_get_mods_for_level can return for one level; any beyond this
// are cut off.
constexpr int MostMasksOfALevel = 16;

// Notices of a new keymap and of a change of group only: modifier presses elsewhere
// need not wake the program.
constexpr uint16_t SelectedEvents
    = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr uint16_t NewKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
// The map parts that map notices cover; the same set is passed as both the affected and the
// reported parts.
constexpr uint16_t MapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP
    | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS
    | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr uint16_t GroupParts = XCB_XKB_STATE_PART_GROUP_STATE | XCB_XKB_STATE_PART_GROUP_BASE
    | XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;

// count is what xkb_keymap_key_get_syms_by_level returned. With 0 the range is empty and nothing
// matches.
bool Gives(const xkb_keysym_t* syms, int count, uint32_t keysym)
{
    return std::find(syms, syms + count, keysym) != syms + count;
}

}  // namespace

KeyboardLayout::~KeyboardLayout()
{
    Close();
}

void KeyboardLayout::Open(xcb_connection_t* c)
{
    // Close runs first, so reopening never keeps the old keymap, state or context.
    Close();
    connection = c;
    // The core mapping and the modifier bits are read before the XKB setup, so the fallback path
    // works even when the extension is missing.
    ReadCoreMapping();
    ReadModifiers();
    // Without default include paths or environment names, the context does not look up keymap
    // files on its own; the keymap is read from the server device.
    context = xkb_context_new(xkb_context_flags(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    // When this returns, the context is kept but there is no keymap. PositionsOf then uses the
    // core mapping, and Handle reacts only to core MappingNotify.
    if (!context
        || !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                        XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEventBase, nullptr))
        return;
    // xkbEventBase, filled in by the setup above, is the event code Handle compares XKB events
    // against.
    deviceId = xkb_x11_get_core_keyboard_device_id(connection);
    if (deviceId < 0 || !ReadKeymap())
        return;
    // Events are selected for the core keyboard device only. Without this selection the server
    // sends no XKB notices, and the group would never be tracked.
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = NewKeyboardDetails;
    details.newKeyboardDetails = NewKeyboardDetails;
    details.affectState = GroupParts;
    details.stateDetails = GroupParts;
    xcb_xkb_select_events_aux(connection, xcb_xkb_device_spec_t(deviceId), SelectedEvents, 0, 0, MapParts, MapParts,
                              &details);
    // The select request is unchecked, so nothing sends it until this flush.
    xcb_flush(connection);
}

void KeyboardLayout::Close()
{
    // After this, PositionsOf sees no keymap and an empty core mapping, so it returns no
    // positions.
    FreeKeymap();
    if (context)
        xkb_context_unref(context);
    context = nullptr;
    connection = nullptr;
    deviceId = -1;
    keysyms.clear();
    keysymsPerKeycode = 0;
}

void KeyboardLayout::FreeKeymap()
{
    if (state)
        xkb_state_unref(state);
    if (keymap)
        xkb_keymap_unref(keymap);
    state = nullptr;
    keymap = nullptr;
}

bool KeyboardLayout::ReadKeymap()
{
    // The old keymap and state are freed first. A keymap without a state is dropped too, so keymap
    // is non-null only together with state, which PositionsOf and Handle rely on.
    FreeKeymap();
    keymap = xkb_x11_keymap_new_from_device(context, connection, deviceId, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap)
        state = xkb_x11_state_new_from_device(keymap, connection, deviceId);
    if (!state)
        FreeKeymap();
    return state != nullptr;
}

void KeyboardLayout::ReadCoreMapping()
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    minKeycode = setup->min_keycode;
    // Core keysyms come as one flat array in which entry i belongs to keycode minKeycode + i /
    // per. With minKeycode 8 and 4 per keycode, entry 13 belongs to keycode 11.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
    keysyms.clear();
    keysymsPerKeycode = 0;
    // A failed request leaves the mapping empty, so both fallback lookups find nothing.
    if (!reply)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
    keysymsPerKeycode = reply->keysyms_per_keycode;
    free(reply);
}

// Modifier keys are looked up in every column: whichever group is active, they are
// the same keys.
std::vector<xcb_keycode_t> KeyboardLayout::CoreKeycodesOf(uint32_t keysym) const
{
    std::vector<xcb_keycode_t> codes;
    const int per = keysymsPerKeycode;
    for (size_t i = 0; per > 0 && i < keysyms.size(); ++i) {
        const xcb_keycode_t code = xcb_keycode_t(minKeycode + int(i) / per);
        // Entries of one keycode sit next to each other, so checking the last keycode added is
        // enough to keep a keycode from being listed twice.
        if (keysyms[i] == keysym && (codes.empty() || codes.back() != code))
            codes.push_back(code);
    }
    return codes;
}

// The modifier bit that a key symbol sits on, or the fallback.
uint16_t KeyboardLayout::ModifierMaskOf(uint32_t keysym, uint16_t fallback) const
{
    const std::vector<xcb_keycode_t> codes = CoreKeycodesOf(keysym);
    xcb_get_modifier_mapping_reply_t* reply
        = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return fallback;
    // The modifier map has 8 rows (Shift, Lock, Control, Mod1 to Mod5), each holding
    // keycodes_per_modifier keycodes, with 0 marking an empty slot. The first row that holds a
    // keycode of the symbol gives the bit, so row 3 gives Mod1 (1 << 3).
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

void KeyboardLayout::ReadModifiers()
{
    // Read again after each mapping change, since Alt or Num Lock can move to another modifier
    // row.
    altMask = ModifierMaskOf(KeySymAltLeft, DefaultAltMask);
    numLockMask = ModifierMaskOf(KeySymNumLock, DefaultNumLockMask);
}

// Whether Shift alone selects the level of the key in that group.
bool KeyboardLayout::ShiftGivesLevel(uint32_t keycode, uint32_t group, uint32_t level) const
{
    // A level counts only when plain Shift is one of the masks that reach it. A level reached only
    // by Shift+Lock or by Lock alone is not used, because the grab adds Shift and nothing else.
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    if (shift == XKB_MOD_INVALID)
        return false;
    xkb_mod_mask_t masks[MostMasksOfALevel];
    const size_t count = xkb_keymap_key_get_mods_for_level(keymap, keycode, group, level, masks, MostMasksOfALevel);
    return std::find(masks, masks + count, xkb_mod_mask_t(1u << shift)) != masks + count;
}

std::vector<KeyPosition> KeyboardLayout::PositionsOf(uint32_t keysym) const
{
    std::vector<KeyPosition> positions;
    if (!keymap) {
        const int per = keysymsPerKeycode;
        // Fallback: only column 0 (plain) and column 1 (Shift) are checked, which is always the
        // first group, whatever group is active. When both columns match, the plain position wins.
        for (size_t k = 0; per > 0 && (k + 1) * size_t(per) <= keysyms.size(); ++k) {
            const xcb_keysym_t* key = &keysyms[k * size_t(per)];
            const xcb_keycode_t code = xcb_keycode_t(minKeycode + int(k));
            if (key[0] == keysym)
                positions.push_back({code, false});
            else if (per > CoreShiftColumn && key[CoreShiftColumn] == keysym)
                positions.push_back({code, true});
        }
        return positions;
    }
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    // Keycodes above 255 cannot be grabbed over the core protocol, so the walk stops there.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= last && code <= 0xff; ++code) {
        // Each key is read in the group the current state gives it, which is how a change of group
        // moves the positions.
        const xkb_layout_index_t group = xkb_state_key_get_layout(state, code);
        if (group == XKB_LAYOUT_INVALID)
            continue;
        const xkb_keysym_t* syms = nullptr;
        // Level 0 wins. Level 1 is used only when Shift alone reaches it, and that position is
        // then grabbed with Shift.
        if (Gives(syms, xkb_keymap_key_get_syms_by_level(keymap, code, group, 0, &syms), keysym))
            positions.push_back({xcb_keycode_t(code), false});
        else if (xkb_keymap_num_levels_for_key(keymap, code, group) > 1
                 && Gives(syms, xkb_keymap_key_get_syms_by_level(keymap, code, group, 1, &syms), keysym)
                 && ShiftGivesLevel(code, group, 1))
            positions.push_back({xcb_keycode_t(code), true});
    }
    return positions;
}

bool KeyboardLayout::Handle(const xcb_generic_event_t* event)
{
    const uint8_t type = event->response_type & 0x7f;
    // Core MappingNotify covers keyboard and modifier map changes; pointer mapping changes leave
    // keycodes alone.
    if (type == XCB_MAPPING_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (notify->request == XCB_MAPPING_POINTER)
            return false;
        ReadCoreMapping();
        ReadModifiers();
        // The keymap is read again only when XKB was set up; otherwise the core data is all there
        // is.
        if (keymap)
            ReadKeymap();
        return true;
    }
    if (!keymap || type != xkbEventBase)
        return false;
    // The extension's events share one code; the kind is in the second byte.
    switch (reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event)->xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY:
    case XCB_XKB_MAP_NOTIFY:
        ReadCoreMapping();
        ReadModifiers();
        ReadKeymap();
        return true;
    case XCB_XKB_STATE_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        const xkb_layout_index_t before = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
        // Copies the server's modifier and group fields into the local state, so
        // xkb_state_key_get_layout follows the active group.
        xkb_state_update_mask(state, notify->baseMods, notify->latchedMods, notify->lockedMods,
                              xkb_layout_index_t(notify->baseGroup), xkb_layout_index_t(notify->latchedGroup),
                              notify->lockedGroup);
        // True only when the effective group changed, so a notice that changes only modifiers or
        // locks causes no new grabs.
        return xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE) != before;
    }
    default:
        return false;
    }
}

}  // namespace desktop
