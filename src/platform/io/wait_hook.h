// Long waits of the io layer that give way now and then: a download on the GUI thread
// lets the caller serve the window's events (a close, the session's end) while it waits
// for the network, so that the wait never holds the program's end.
#pragma once

#include <chrono>
#include <functional>

namespace io {

// How long the GUI thread may be held before it serves the window's events again: a
// close is served well within a second, and Qt paints between the slices.
inline constexpr std::chrono::milliseconds GuiWaitSlice{25};

struct WaitHook {
    // Runs about every `slice` while a wait lasts; false ends the wait at once as
    // cancelled. Empty: the wait blocks until it is over.
    std::function<bool()> serve;
    std::chrono::milliseconds slice = GuiWaitSlice;
};

// What a wait keeps between its slices.
class WaitServing {
public:
    using Clock = std::chrono::steady_clock;

    explicit WaitServing(const WaitHook& hook)
        : hook_(hook)
    {
    }
    bool Active() const { return bool(hook_.serve); }
    // Runs the hook when a slice has passed since it last ran; false when it asked to stop.
    bool ServeWhenDue();
    // How long one wait may block, at most `left`.
    std::chrono::milliseconds Slice(std::chrono::milliseconds left) const;

private:
    const WaitHook& hook_;
    Clock::time_point lastServed_{};
};

}  // namespace io
