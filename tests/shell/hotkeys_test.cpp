// Global hotkeys under a real X server (Xvfb): each key sent by another client
// (xdotool) reaches its action; keys held elsewhere, disabling, the keyboard mapping
// changing, two layout groups and a symbol on a Shift level.
#include "window_fixture.h"

#include "audio/playback.h"
#include "platform/desktop/global_hotkeys.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "shell/hotkeys.h"
#include "support/xvfb_display.h"
#include "ui/main_window.h"
#include "ui/player_page.h"

#include "platform/desktop/xcb_xkb.h"
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int WaitMs = 5000;
constexpr int QuietMs = 600;

// Pumps Qt and takes the queued events until one matches, or the time is up.
bool WaitForEvent(gui::EventKind kind, const void* source, int ms = WaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        gui::Event e;
        while (gui::PollEvent(e))
            if (e.kind == kind && e.source == source)
                return true;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& condition, int ms = WaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        gui::ProcessPendingSystemMessages();
        if (condition())
            return true;
    }
    return false;
}

// Another client of the display that switches the layout group and presses raw keycodes
// (xdotool would switch to a group of its own for each key it sends).
class Keyboard {
public:
    explicit Keyboard(const QString& display)
        : connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_xkb_use_extension_reply_t* xkb
            = xcb_xkb_use_extension_reply(connection, xcb_xkb_use_extension(connection, 1, 0), nullptr);
        ok = xkb && xkb->supported;
        free(xkb);
    }
    ~Keyboard() { xcb_disconnect(connection); }
    bool Ok() const { return ok; }
    bool LockGroup(uint8_t group)
    {
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_xkb_latch_lock_state_checked(connection, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, group, 0, 0, 0));
        free(error);
        return !error;
    }
    static constexpr xcb_keycode_t AltLeft = 64;
    static constexpr xcb_keycode_t ShiftLeft = 50;
    static constexpr xcb_keycode_t NoModifier = 0;
    // The key, with the modifier key held down around it.
    void Press(xcb_keycode_t code, xcb_keycode_t modifier)
    {
        if (modifier != NoModifier)
            xcb_test_fake_input(connection, XCB_KEY_PRESS, modifier, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root, 0, 0, 0);
        if (modifier != NoModifier)
            xcb_test_fake_input(connection, XCB_KEY_RELEASE, modifier, XCB_CURRENT_TIME, root, 0, 0, 0);
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    void PressWithAlt(xcb_keycode_t code) { Press(code, AltLeft); }
    void SetKeysyms(xcb_keycode_t code, std::vector<xcb_keysym_t> keysyms)
    {
        xcb_change_keyboard_mapping(connection, 1, code, uint8_t(keysyms.size()), keysyms.data());
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

private:
    xcb_connection_t* connection;
    xcb_window_t root = 0;
    bool ok = false;
};

class Hotkeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuiltWindow();
        ASSERT_TRUE(x.Ok());
        ASSERT_TRUE(desktop::ConnectHotkeyDisplay(x.Name()));
        SettingsHotkeysDisabled = 0;
        ConnectInProgress = 0;
        HotkeyList.clear();
        InstallHotkeyWindowProc();
        RegisterHotkeys();
        gui::ClearEventQueue();
    }
    void TearDown() override
    {
        ConnectInProgress = 0;
        SettingsHotkeysDisabled = 0;
        desktop::ConnectHotkeyDisplay(QStringLiteral(":none"));  // drops the connection
    }
    bool Press(const char* key) { return x.XdoTool({"key", key}); }

    testsupport::XvfbDisplay x{"640x480x24"};
};

TEST_F(Hotkeys, EachMediaKeyFromAnotherClientPostsItsButtonsAction)
{
    EXPECT_EQ(HotkeyList.size(), 7u) << "one entry per key, so that all seven can be released";
    const struct {
        const char* key;
        gui::ImageButton* const* button;
    } keys[] = {{"XF86AudioStop", &StopButton},
                {"XF86AudioPlay", &MuteButton},
                {"XF86AudioNext", &NextButton},
                {"XF86AudioPrev", &PreviousButton}};
    for (const auto& k : keys) {
        ASSERT_TRUE(Press(k.key));
        EXPECT_TRUE(WaitForEvent(gui::EventKind::GadgetAction, *k.button)) << k.key;
    }
    ASSERT_TRUE(Press("alt+x"));
    EXPECT_TRUE(WaitForEvent(gui::EventKind::WindowClose, MainWindow)) << "Alt+X closes the window";
}

TEST_F(Hotkeys, StopAndNextAreIgnoredWhileAStationConnects)
{
    ConnectInProgress = 1;
    ASSERT_TRUE(Press("XF86AudioStop"));
    ASSERT_TRUE(Press("XF86AudioNext"));
    ASSERT_TRUE(Press("XF86AudioPrev"));
    EXPECT_TRUE(WaitForEvent(gui::EventKind::GadgetAction, PreviousButton));
    ASSERT_TRUE(Press("XF86AudioPlay"));
    gui::Event e;
    bool stopOrNext = false, mute = false;
    WaitFor([&] {
        while (gui::PollEvent(e)) {
            stopOrNext |= e.source == StopButton || e.source == NextButton;
            mute |= e.source == MuteButton;
        }
        return mute;
    });
    EXPECT_TRUE(mute);
    EXPECT_FALSE(stopOrNext);
}

TEST_F(Hotkeys, VolumeKeysChangeTheVolumeAndTheKnobWithinZeroToHundred)
{
    SettingsVolume = 99;
    ASSERT_TRUE(Press("XF86AudioRaiseVolume"));
    ASSERT_TRUE(WaitFor([] { return SettingsVolume == 100; }));
    ASSERT_TRUE(Press("XF86AudioRaiseVolume"));
    ASSERT_TRUE(Press("XF86AudioLowerVolume"));
    ASSERT_TRUE(WaitFor([] { return SettingsVolume == 99; }));
    EXPECT_EQ(VolumeKnob->Rect(), QRect(49, 4, 5, 22));
    SettingsVolume = 0;
    ASSERT_TRUE(Press("XF86AudioLowerVolume"));
    ASSERT_TRUE(Press("XF86AudioRaiseVolume"));
    ASSERT_TRUE(WaitFor([] { return SettingsVolume == 1; })) << "down at 0 stays at 0, then up gives 1";
    EXPECT_EQ(VolumeKnob->Rect().x(), 0);
}

TEST_F(Hotkeys, DisabledKeysAreReleasedAndComeBackWhenEnabledAgain)
{
    SettingsHotkeysDisabled = 1;
    UnregisterHotkeys();
    ASSERT_TRUE(Press("XF86AudioStop"));
    EXPECT_FALSE(WaitForEvent(gui::EventKind::GadgetAction, StopButton, QuietMs));
    SettingsHotkeysDisabled = 0;
    RegisterHotkeys();
    EXPECT_EQ(HotkeyList.size(), 7u);
    ASSERT_TRUE(Press("XF86AudioStop"));
    EXPECT_TRUE(WaitForEvent(gui::EventKind::GadgetAction, StopButton));
}

TEST_F(Hotkeys, WhileDisabledAKeyStillGrabbedDoesNothing)
{
    SettingsHotkeysDisabled = 1;
    ASSERT_TRUE(Press("XF86AudioStop"));
    EXPECT_FALSE(WaitForEvent(gui::EventKind::GadgetAction, StopButton, QuietMs));
}

// Another client of the display holds XF86AudioNext (keycode 171 in Xvfb's map).
TEST_F(Hotkeys, AKeyHeldByAnotherClientIsRefusedAndTheOthersStillWork)
{
    UnregisterHotkeys();
    xcb_connection_t* other = xcb_connect(x.Name().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_ANY, 171, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));  // the grab is in place

    EXPECT_GT(desktop::GrabHotkey(desktop::KeySymAudioNext, false), 0);
    RegisterHotkeys();
    ASSERT_TRUE(Press("XF86AudioNext"));
    ASSERT_TRUE(Press("XF86AudioPrev"));
    EXPECT_TRUE(WaitForEvent(gui::EventKind::GadgetAction, PreviousButton));
    EXPECT_TRUE(desktop::HotkeyDisplayConnected());
    xcb_disconnect(other);
}

TEST_F(Hotkeys, KeysAreGrabbedAgainWhenTheKeyboardMappingChanges)
{
    // Move XF86AudioNext to keycode 200, a code it did not sit on before.
    xcb_connection_t* other = xcb_connect(x.Name().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    xcb_keysym_t next[] = {desktop::KeySymAudioNext};
    xcb_keysym_t none[] = {0};
    xcb_change_keyboard_mapping(other, 1, 171, 1, none);
    xcb_change_keyboard_mapping(other, 1, 200, 1, next);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);
    WaitFor([] { return false; }, QuietMs);  // the mapping notice is handled
    ASSERT_TRUE(Press("XF86AudioNext"));
    EXPECT_TRUE(WaitForEvent(gui::EventKind::GadgetAction, NextButton));
}

// US and Dvorak: "x" sits on keycode 53 in the first group; in the second, keycode 53
// gives "q" and keycode 56 (the first group's "b") gives "x".
TEST_F(Hotkeys, AltXIsGrabbedWhereTheActiveGroupGivesXAndFollowsTheGroup)
{
    constexpr xcb_keycode_t UsX = 53, DvorakX = 56;
    Keyboard keyboard(x.Name());  // also keeps the server from resetting the layouts
    ASSERT_TRUE(keyboard.Ok());
    ASSERT_EQ(QProcess::execute("setxkbmap", {"-display", x.Name(), "-layout", "us,us", "-variant", ",dvorak"}), 0);
    ASSERT_TRUE(desktop::ConnectHotkeyDisplay(x.Name()));  // grabbed afresh under the two layouts
    HotkeyList.clear();
    RegisterHotkeys();

    keyboard.PressWithAlt(DvorakX);
    EXPECT_FALSE(WaitForEvent(gui::EventKind::WindowClose, MainWindow, QuietMs)) << "Alt+B is not ours";
    keyboard.PressWithAlt(UsX);
    EXPECT_TRUE(WaitForEvent(gui::EventKind::WindowClose, MainWindow));

    // Until the program has seen a change of group, the press goes to the focused window.
    auto closesOnceFollowed = [&](xcb_keycode_t code) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            keyboard.PressWithAlt(code);
            if (WaitForEvent(gui::EventKind::WindowClose, MainWindow, 500))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(keyboard.LockGroup(1));
    EXPECT_TRUE(closesOnceFollowed(DvorakX)) << "Alt+X on the second group's keycode";
    keyboard.PressWithAlt(UsX);
    EXPECT_FALSE(WaitForEvent(gui::EventKind::WindowClose, MainWindow, QuietMs)) << "Alt+Q is not ours";
    ASSERT_TRUE(keyboard.LockGroup(0));
    EXPECT_TRUE(closesOnceFollowed(UsX)) << "back on the first group";
}

// A symbol on a key's Shift level only is grabbed with Shift: the bare key stays the
// focused program's.
TEST_F(Hotkeys, ASymbolOnAShiftLevelIsGrabbedWithShiftOnly)
{
    constexpr xcb_keycode_t Free = 200;
    constexpr xcb_keysym_t KeySymF13 = 0xffca;
    Keyboard keyboard(x.Name());
    ASSERT_TRUE(keyboard.Ok());
    keyboard.SetKeysyms(171, {0});  // XF86AudioNext's own key
    keyboard.SetKeysyms(Free, {KeySymF13, desktop::KeySymAudioNext});
    ASSERT_TRUE(desktop::ConnectHotkeyDisplay(x.Name()));
    HotkeyList.clear();
    RegisterHotkeys();
    keyboard.Press(Free, Keyboard::NoModifier);
    EXPECT_FALSE(WaitForEvent(gui::EventKind::GadgetAction, NextButton, QuietMs)) << "F13 is not ours";
    keyboard.Press(Free, Keyboard::ShiftLeft);
    EXPECT_TRUE(WaitForEvent(gui::EventKind::GadgetAction, NextButton));
}

}  // namespace
