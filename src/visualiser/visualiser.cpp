#include "visualiser/visualiser.h"

// The spectrum styles land with their own change; the canvas keeps its picture until then.
void CanvasPaintHook(const gui::Event&) {}
void DrawVisualiserFrame() {}
void StepGhostBlink() {}
void HandleVisualiserEvent(const gui::Event&) {}
