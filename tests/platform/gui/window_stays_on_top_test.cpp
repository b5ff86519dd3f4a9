// The main window's always-on-top state changes on the native window that is there:
// under a window manager on a real X server, the manager's "above" state follows each
// change and the window is neither destroyed nor made anew (which makes it flicker).
// (Offscreen keeps its window id either way.)
#include "platform/gui/window.h"
#include "support/server_process.h"
#include "support/xvfb_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr int WaitMs = 10000;
constexpr char ChildFlag[] = "VELMORA_ON_TOP_UNDER_WM";

bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < WaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition())
            return true;
    }
    return false;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
}

// The property holds at least one value of that type.
bool HasProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1), nullptr);
    const bool there = reply && xcb_get_property_value_length(reply) > 0;
    free(reply);
    return there;
}

// Which atoms the window manager put in the window's _NET_WM_STATE.
class WmState {
public:
    explicit WmState(xcb_window_t w)
        : connection(xcb_connect(nullptr, nullptr))
        , window(w)
    {
        state = InternAtom(connection, "_NET_WM_STATE");
        above = InternAtom(connection, "_NET_WM_STATE_ABOVE");
    }
    ~WmState() { xcb_disconnect(connection); }
    bool Above() const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr);
        bool found = false;
        if (reply) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                found |= atoms[i] == above;
            free(reply);
        }
        return found;
    }

private:
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t state = 0;
    xcb_atom_t above = 0;
};

TEST(WindowStaysOnTop, ASetBeforeTheWindowIsShownHoldsWhenItShows)
{
    gui::Window window("OnTopHidden", "On top", QRect(120, 140, 278, 154));
    window.SetStaysOnTop(true);
    window.Show(true);
    ASSERT_TRUE(WaitFor([&] { return window.Widget()->windowHandle() != nullptr; }));
    EXPECT_TRUE(window.StaysOnTop());
    EXPECT_TRUE(window.Widget()->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Runs in a child on the X server (the test program's own Qt runs offscreen).
TEST(WindowStaysOnTop, UnderAWindowManagerTheAboveStateFollowsEachChange)
{
    if (!std::getenv(ChildFlag)) {
        testsupport::XvfbDisplay x{"640x480x24"};
        ASSERT_TRUE(x.Ok());
        QTemporaryDir logs;
        testsupport::ProcessGroup manager({"jwm", "-display", x.Name().toStdString()},
                                          logs.filePath("jwm.log").toStdString());
        ASSERT_TRUE(manager.Started());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.Name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        // A bus that is not there, rather than none: with none and an X display, Qt forks a
        // bus launcher, and a child forked from a threaded program can hang before its exec.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + logs.filePath("no-session-bus"));
        env.insert(ChildFlag, "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=WindowStaysOnTop.UnderAWindowManagerTheAboveStateFollowsEachChange"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // The manager announces itself on the root window once it runs.
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(probe)).data->root;
    const xcb_atom_t check = InternAtom(probe, "_NET_SUPPORTING_WM_CHECK");
    ASSERT_TRUE(WaitFor([&] { return HasProperty(probe, root, check, XCB_ATOM_WINDOW); }));
    xcb_disconnect(probe);

    gui::Window window("OnTopManaged", "On top", QRect(120, 140, 278, 154));
    window.Show(true);
    ASSERT_TRUE(
        WaitFor([&] { return window.Widget()->windowHandle() && window.Widget()->windowHandle()->isExposed(); }));
    const WId id = window.Widget()->winId();
    WmState wm{xcb_window_t(id)};
    ASSERT_FALSE(wm.Above());
    for (bool on : {true, false, true}) {
        window.SetStaysOnTop(on);
        EXPECT_TRUE(WaitFor([&] { return wm.Above() == on; })) << "above " << on;
        EXPECT_EQ(window.Widget()->winId(), id) << "the native window was made anew";
    }
}

}  // namespace
