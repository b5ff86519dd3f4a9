#pragma once
// The program's event loop: dispatch by kind, then by source gadget, then the sound
// systems' update.
#include "ui/program_timers.h"

namespace gui {
struct Event;
}

[[noreturn]] void RunEventLoop();
// One pass for one event (the loop's body; tests drive it directly).
void DispatchEvent(const gui::Event& event);
// What every pass ends with: the playback system's update and, while recording, the
// recorder's. Message boxes run it while they wait.
void UpdateSoundSystems();

// The gadget that last took the keyboard focus because the mouse entered it.
extern const void* HoverGadget;
