#pragma once
// The program's event loop: dispatch by kind, then by source gadget, then the sound
// systems' update.
namespace gui { struct Event; }

[[noreturn]] void RunEventLoop();
// One pass for one event (the loop's body; tests drive it directly).
void DispatchEvent(const gui::Event& event);

// The timers of the whole run.
namespace gui { class Timer; }
extern gui::Timer* TimerSlow;
extern gui::Timer* TimerFast;
constexpr int TimerSlowPeriodMs = 1000;
constexpr int TimerFastPeriodMs = 33;

// The gadget that last took the keyboard focus because the mouse entered it.
extern const void* HoverGadget;
