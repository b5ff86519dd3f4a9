#pragma once
// Level meters and the spectrum styles on the player page's canvas.
namespace gui { struct Event; }

void CanvasPaintHook(const gui::Event& event);
void DrawVisualiserFrame();
void StepGhostBlink();
// SpectrumCanvas, SpectrumStyleCombo, SpectrumCheckBox.
void HandleVisualiserEvent(const gui::Event& event);
