#pragma once
// A stopwatch for the start-up benchmark. When VELMORA_STARTUP_PROBE names a file, the
// first time the event loop is about to wait after a widget has painted, the monotonic
// clock (nanoseconds, one line) is written there and the process sends itself SIGTERM,
// so it ends as it would when told to (velmora saves its settings and its index). Without
// the variable nothing is installed and nothing changes.
namespace gui {

// Call once the application object exists.
void ArmStartupProbe();

}  // namespace gui
