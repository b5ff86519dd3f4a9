#pragma once
// The program's event loop: dispatch by kind, then by source gadget, then the sound
// systems' update.
#include "ui/program_timers.h"

namespace gui { struct Event; }

[[noreturn]] void RunEventLoop();
// One pass for one event (the loop's body; tests drive it directly).
void DispatchEvent(const gui::Event& event);

// The gadget that last took the keyboard focus because the mouse entered it.
extern const void* HoverGadget;
