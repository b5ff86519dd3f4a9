#pragma once
// Level meters and the spectrum styles on the player page's canvas.
#include <QStringList>

namespace gui {
struct Event;
}

void CanvasPaintHook(const gui::Event& event);
// One frame, on every tick of TimerFast: drawn only while the tray icon is hidden, the
// player page itself is not hidden and a stream plays on a channel.
void DrawVisualiserFrame();
// After every event of the main loop: while no frame can be drawn, TimerFast may sleep
// and the playing stream keeps no sound for the spectrum.
void UpdateVisualiserNeeds();
void StepGhostBlink();
// SpectrumCanvas, SpectrumStyleCombo, SpectrumCheckBox.
void HandleVisualiserEvent(const gui::Event& event);
// The preparation at start-up, once, during the window build after the canvas exists;
// also hands playback the visualiser's steps.
void PrepareVisualiser();
// The preparation at each station change (playback calls it when a connect starts).
void PrepareVisualiserForStation();
void UpdateLevelMeters();
// The rows of SpectrumStyleCombo, "0 - Default" onwards: row k is style k.
QStringList SpectrumStyleRowTexts();
