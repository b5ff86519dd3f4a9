/*
 * Runs a named test again in a child process on its own virtual X display with a window manager
 * started beside it, and gives the child a view of the manager's state over a separate xcb
 * connection. A test calls InChildUnderWindowManager first. In the parent process this starts the
 * child with an environment flag holding the test's name and a filter for that test, then returns
 * false. In the child it returns true once a manager is seen. ManagerView reads the manager's root
 * and window properties and the root's stacking order, and WaitFor runs Qt's event loop while it
 * polls such conditions.
 */
#include "under_window_manager.h"

#include "support/server_process.h"
#include "support/xvfb_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wmtest {
namespace {

// Upper bound for one WaitFor, in milliseconds.
constexpr int WaitMs = 10000;
// Upper bound for the whole child run; a child still running after this fails the test.
constexpr int ChildMs = 180000;
// The value of this variable is the name of the test the child must run.
constexpr char ChildFlag[] = "VELMORA_TEST_UNDER_WM";

void RunInChild(const char* test)
{
    testsupport::XvfbDisplay x{"640x480x24"};
    ASSERT_TRUE(x.Ok());
    QTemporaryDir logs;
    // The manager runs on the new display and writes its log into the temporary folder.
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
    env.insert(ChildFlag, test);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same test binary, filtered so that only the one test runs.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(child.waitForFinished(ChildMs));
    // A nonzero exit shows the child's merged output in the failure message.
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

}  // namespace

bool InChildUnderWindowManager(const char* test)
{
    const char* flag = std::getenv(ChildFlag);
    // Only a process whose flag names this exact test is the child; any other process starts one.
    if (!flag || std::strcmp(flag, test) != 0) {
        RunInChild(test);
        return false;
    }
    if (QGuiApplication::platformName() != "xcb") {
        ADD_FAILURE() << "the child runs on " << QGuiApplication::platformName().toStdString();
        return false;
    }
    const ManagerView view;
    // The manager may come up after the child starts, so its presence is polled rather than read
    // once.
    const bool runs = WaitFor([&] { return view.ManagerRuns(); });
    EXPECT_TRUE(runs) << "no window manager";
    return runs;
}

bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < WaitMs) {
        // Each pass handles events for up to 20 ms and then checks the condition, so the condition
        // first runs after one pass.
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition())
            return true;
    }
    return false;
}

// A null display name takes DISPLAY from the environment, and root is the root window of the first
// screen.
ManagerView::ManagerView()
    : connection(xcb_connect(nullptr, nullptr))
    , root(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{
}

ManagerView::~ManagerView()
{
    xcb_disconnect(connection);
}

xcb_atom_t ManagerView::Atom(const char* name) const
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    // A failed lookup gives atom 0.
    const xcb_atom_t atom = reply ? reply->atom : 0;
    free(reply);
    return atom;
}

std::vector<xcb_window_t> ManagerView::WindowList(xcb_window_t window, const char* property, xcb_atom_t type) const
{
    // Reads at most 1024 32-bit values. The reply length is in bytes, so dividing by 4 gives the
    // value count.
    constexpr uint32_t MaxValues = 1024;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, Atom(property), type, 0, MaxValues), nullptr);
    std::vector<xcb_window_t> values;
    if (reply) {
        const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(first, first + xcb_get_property_value_length(reply) / 4);
        free(reply);
    }
    return values;
}

// True when the window's _NET_WM_STATE list contains _NET_WM_STATE_ABOVE.
bool ManagerView::Above(xcb_window_t window) const
{
    const xcb_atom_t above = Atom("_NET_WM_STATE_ABOVE");
    for (xcb_window_t atom : WindowList(window, "_NET_WM_STATE", XCB_ATOM_ATOM))
        if (atom == above)
            return true;
    return false;
}

// The child of the root that holds the window (the manager's frame around it).
xcb_window_t ManagerView::FrameOf(xcb_window_t window) const
{
    // Walks up the parents until one is a direct child of root. A window that is already a child
    // of root is returned as it is, and a failed query or window 0 gives 0.
    while (window != 0) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree)
            return 0;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

bool ManagerView::ShowsAbove(xcb_window_t upper, xcb_window_t lower) const
{
    const xcb_window_t upperFrame = FrameOf(upper), lowerFrame = FrameOf(lower);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree || upperFrame == 0 || lowerFrame == 0) {
        free(tree);
        return false;
    }
    const xcb_window_t* first = xcb_query_tree_children(tree);
    // The root's children come in stacking order from bottom to top, so a later position means
    // higher on screen.
    const std::vector<xcb_window_t> bottomToTop(first, first + xcb_query_tree_children_length(tree));
    free(tree);
    const auto u = std::find(bottomToTop.begin(), bottomToTop.end(), upperFrame);
    const auto l = std::find(bottomToTop.begin(), bottomToTop.end(), lowerFrame);
    // False unless both frames are among the root's children and the upper one comes later.
    return u != bottomToTop.end() && l != bottomToTop.end() && u > l;
}

xcb_window_t ManagerView::Active() const
{
    // The first value of the root's _NET_ACTIVE_WINDOW, or 0 when the property is unset.
    const std::vector<xcb_window_t> active = WindowList(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active.front();
}

bool ManagerView::ManagerRuns() const
{
    // A running manager is recognised by the _NET_SUPPORTING_WM_CHECK property on the root.
    return !WindowList(root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty();
}

}  // namespace wmtest
