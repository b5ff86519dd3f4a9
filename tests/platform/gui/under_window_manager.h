#pragma once
// Tests of how a window manager treats our windows, on a real X server: the test starts
// Xvfb with jwm and runs itself again there, in a child on Qt's xcb platform (the test
// program's own Qt runs offscreen). The child's checks read the manager's properties.
#include <xcb/xcb.h>

#include <functional>
#include <vector>

namespace wmtest {

// In the parent: runs this test (Suite.Name) in a child on a fresh display with jwm and
// fails when the child fails; false. In the child: true, once the manager runs.
bool InChildUnderWindowManager(const char* test);

// Waits up to 10 s, keeping Qt alive; true once the condition holds.
bool WaitFor(const std::function<bool()>& condition);

// A connection of its own to the display, for reading the manager's properties.
class ManagerView {
public:
    ManagerView();
    ~ManagerView();
    ManagerView(const ManagerView&) = delete;
    ManagerView& operator=(const ManagerView&) = delete;

    // The window's _NET_WM_STATE holds _NET_WM_STATE_ABOVE.
    bool Above(xcb_window_t window) const;
    // True when the first window shows above the second: their frames' places among
    // the root's children, which the server keeps from bottom to top. (jwm writes
    // _NET_CLIENT_LIST_STACKING top first, the other way round from the standard.)
    bool ShowsAbove(xcb_window_t upper, xcb_window_t lower) const;
    // _NET_ACTIVE_WINDOW of the root; 0 when none.
    xcb_window_t Active() const;
    // The manager announced itself on the root (_NET_SUPPORTING_WM_CHECK).
    bool ManagerRuns() const;

private:
    xcb_window_t FrameOf(xcb_window_t window) const;
    std::vector<xcb_window_t> WindowList(xcb_window_t window, const char* property, xcb_atom_t type) const;
    xcb_atom_t Atom(const char* name) const;

    xcb_connection_t* connection;
    xcb_window_t root;
};

}  // namespace wmtest
