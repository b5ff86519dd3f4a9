// The real program on a bare X server: its hotkeys answer keys sent by another client,
// Alt+X ends it through the full exit, and a key that another client holds does not
// stop it from starting or answering the others. With two layout groups, a key that
// gives "x" only in the other group still reaches the focused program; and while a
// popup of the program holds the keyboard, the hotkeys still act.
#include "support/program_runner.h"
#include "support/server_process.h"
#include "support/xvfb_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

using testsupport::ProgramRunner;

// Generous: the machine may be loaded.
constexpr int WaitMs = 60000;

// A window of another client, with the keyboard focus once it takes it, that records
// the key presses it gets. Its connection also keeps the X server from resetting (and
// dropping the layouts set) between the test's other clients.
class FocusedWindow {
public:
    explicit FocusedWindow(const QString& display)
        : connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        root = screen->root;
        window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 400, 300, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(connection, window);
        Sync();
    }
    ~FocusedWindow() { xcb_disconnect(connection); }
    bool Ok() const { return window != 0; }
    void TakeFocus()
    {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        Sync();
    }
    // True once a press of the keycode with these modifiers came.
    bool WaitForPress(xcb_keycode_t code, uint16_t modifiers)
    {
        return testsupport::WaitUntil(WaitMs, [&] {
            bool match = false;
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
                match |= (event->response_type & 0x7f) == XCB_KEY_PRESS && press->detail == code
                    && (press->state & 0xff) == modifiers;
                free(event);
            }
            return match;
        });
    }
    // Whether a client holds the keyboard (a popup's grab): another grab is then refused.
    bool KeyboardHeldElsewhere()
    {
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            connection,
            xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
        free(reply);
        Sync();
        return held;
    }

private:
    void Sync() { free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    xcb_connection_t* connection;
    xcb_window_t root = 0;
    xcb_window_t window = 0;
};

class HotkeysE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Ok());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir(folder.path()).mkdir("stations"));
    }
    // Started on the X server; true once its start-up is done: its window shows (the keys
    // are grabbed before it does) and it answers clicks and keys.
    bool StartProgram(ProgramRunner& program)
    {
        program.SetEnvironment("DISPLAY", x.Name());
        program.SetEnvironment("QT_QPA_PLATFORM", "xcb");
        return program.Start() && program.WaitForOutput("velmora.shell: start-up done", 2 * WaitMs)
            && testsupport::WaitUntil(WaitMs, [&] {
                   return x.XdoTool({"search", "--onlyvisible", "--name", "Velmora"});
               });
    }
    // The main window's place on the screen.
    QRect MainWindowPlace() const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.Name());
        tool.setProcessEnvironment(env);
        tool.start("sh",
                   {"-c", "xdotool getwindowgeometry --shell $(xdotool search --onlyvisible --name '^ Velmora$')"});
        if (!tool.waitForFinished(WaitMs))
            return QRect();
        QRect place;
        for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
            if (line.startsWith("X="))
                place.moveLeft(line.mid(2).toInt());
            else if (line.startsWith("Y="))
                place.moveTop(line.mid(2).toInt());
            else if (line.startsWith("WIDTH="))
                place.setWidth(line.mid(6).toInt());
            else if (line.startsWith("HEIGHT="))
                place.setHeight(line.mid(7).toInt());
        }
        return place;
    }
    QByteArray Settings() const
    {
        QFile f(folder.path() + "/vlm.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::XvfbDisplay x{"640x480x24"};
    QTemporaryDir folder;
    QTemporaryDir runtime;
};

TEST_F(HotkeysE2E, VolumeKeysAndAltXFromAnotherClientEndTheProgramWithTheSettingsWritten)
{
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(StartProgram(program)) << program.Output().toStdString();
    ASSERT_TRUE(x.XdoTool(
        {"key", "XF86AudioRaiseVolume", "XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioRaiseVolume"}));
    ASSERT_TRUE(x.XdoTool({"key", "alt+x"}));
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(Settings().contains("Buff/Vol/Stat\t=0;77;0;\r\n"))
        << Settings().toStdString() << program.Output().toStdString();
}

TEST_F(HotkeysE2E, AKeyHeldByAnotherClientLeavesTheProgramRunningAndTheOtherKeysWorking)
{
    xcb_connection_t* other = xcb_connect(x.Name().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // XF86AudioRaiseVolume sits on keycode 123 in Xvfb's map.
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_ANY, 123, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(StartProgram(program)) << program.Output().toStdString();
    ASSERT_TRUE(x.XdoTool({"key", "XF86AudioRaiseVolume", "XF86AudioLowerVolume"}));
    // Still running: Alt+X ends it with its settings written, and only the free key counted.
    ASSERT_TRUE(x.XdoTool({"key", "alt+x"}));
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(Settings().contains("Buff/Vol/Stat\t=0;74;0;\r\n"))
        << "only the free key reached it: " << Settings().toStdString() << program.Output().toStdString();
    xcb_disconnect(other);
}

// US and Dvorak, the first active: keycode 56 gives "b" here and "x" in the second group.
TEST_F(HotkeysE2E, WithASecondLayoutAltBReachesTheFocusedProgramAndAltXStillEndsIt)
{
    FocusedWindow other(x.Name());
    ASSERT_TRUE(other.Ok());
    ASSERT_EQ(QProcess::execute("setxkbmap", {"-display", x.Name(), "-layout", "us,us", "-variant", ",dvorak"}), 0);
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(StartProgram(program)) << program.Output().toStdString();
    other.TakeFocus();
    ASSERT_TRUE(x.XdoTool({"key", "alt+b"}));
    EXPECT_TRUE(other.WaitForPress(56, XCB_MOD_MASK_1)) << "Alt+B went to the program";
    ASSERT_TRUE(x.XdoTool({"key", "alt+x"}));
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
}

// GenreFilterCombo's arrow on the station-list page shown at the first start: the combo
// sits at x 33, 152 wide, its top 30 px above the window's bottom edge.
TEST_F(HotkeysE2E, WhileAComboListIsOpenTheVolumeKeysAndAltXStillAct)
{
    constexpr int ComboArrowX = 33 + 152 - 8, ComboArrowFromBottom = 30 - 14;
    FocusedWindow other(x.Name());
    ASSERT_TRUE(other.Ok());
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(StartProgram(program)) << program.Output().toStdString();
    const QRect window = MainWindowPlace();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(x.XdoTool({"mousemove", QString::number(window.x() + ComboArrowX),
                           QString::number(window.y() + window.height() - ComboArrowFromBottom), "click", "1"}));
    ASSERT_TRUE(testsupport::WaitUntil(WaitMs, [&] { return other.KeyboardHeldElsewhere(); }))
        << "the combo's list did not open";
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(x.XdoTool({"key", "XF86AudioRaiseVolume"}));
    ASSERT_TRUE(x.XdoTool({"key", "alt+x"}));
    ASSERT_TRUE(program.WaitForExit(WaitMs)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(Settings().contains("Buff/Vol/Stat\t=0;80;0;\r\n"))
        << Settings().toStdString() << program.Output().toStdString();
}

}  // namespace
