#pragma once
// The operations of the spectrum styles, called by the frame and the style choice.
// Each draws on the current canvas (CanvasCurrent) with the drawing state left set.
#include "visualiser/visualiser_state.h"

#include <QString>

// A colour of the styles' tables.
struct Rgb {
    int r, g, b;
};
// Sets the canvas colour to c with `minus` taken off each component (clamped by the layer).
void SetColour(draw::Canvas& canvas, Rgb c, int minus = 0);

// A rectangle outline 1 pixel wide in the current colour.
void DrawOutline(draw::Canvas& canvas, float x, float y, float width, float height);

// Style 1.
void DrawBehindBarsLeft(draw::Canvas& canvas, const SpectrumArray& values);
void DrawBehindBarsRight(draw::Canvas& canvas, const SpectrumArray& values);

// Style 2.
void InitFlowingRiver();
void DrawFlowingRiverLeft(draw::Canvas& canvas, const SpectrumArray& values);
void DrawFlowingRiverRight(draw::Canvas& canvas, const SpectrumArray& values);
void DrawFlowingRiverRightIdle(draw::Canvas& canvas);
void DrawFlowingRiverReflection(draw::Canvas& canvas);

// Style 3.
inline constexpr int MaxSnowflakes = 195;
void AddSnowflakes();
void DrawSnowfall(const SpectrumArray& values);

// Style 4.
void LoadClockStrips();
void ForgetClockText();
void DrawClockFrame();
void DrawDigitalClock(draw::Canvas& canvas, const QString& text);
// The time text of the clock ("%H:%M:%S"); tests script it. Null restores the clock.
using ClockSource = QString (*)();
void SetClockSource(ClockSource source);

// Style 5.
void MakeGraveyardState();
void InitGraveyardScene();
void DrawGraveyardFrame();

// Style 6.
void LoadRetroBackground();
void InitRetroGrid();
void DrawRetroGridFrame();

// Style 7.
void InitPicketFence();
void DrawPicketFenceFrame();
void SetPicketFenceColours(int first, int second);
