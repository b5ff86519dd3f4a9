// Style 1 "Behind Bars": coloured bars growing from both edges over the station logo.
#include "platform/draw/canvas.h"
#include "visualiser/styles.h"

namespace {

// There is one bar per band i from 0 to 16. Rows step 5 pixels up from y 81, so band 16 sits at y
// 1.
constexpr int Bands = 17;
constexpr float WidthFactor = 500.0f;
constexpr float MaxWidth = 137.0f;
constexpr float MinWidth = 2.0f;
constexpr float BarHeight = 5.0f;

// Left bars start at x 0, right bars end at the right edge.
void DrawBars(draw::Canvas& canvas, const SpectrumArray& values, bool fromRight)
{
    for (int i = 0; i < Bands; ++i) {
        // A value of 0.1 gives 50 pixels, while 0.3 gives 150 and is capped at 137.
        float w = values[i] * WidthFactor;
        if (w > MaxWidth)
            w = MaxWidth;
        if (!(w > MinWidth))
            continue;  // also NaN
        const float x = fromRight ? float(draw::CanvasWidth) - w : 0.0f;
        const float y = float(81 - 5 * i);
        // Band 0 is (0, 0, 128), and band 7 is (224, 112, 142).
        canvas.SetColour(32 * i, 16 * i, 2 * i + 128);
        canvas.FillRect(x, y, w, BarHeight);
        // The black outline covers the filled bar's edge pixels.
        canvas.SetColour(0, 0, 0);
        DrawOutline(canvas, x, y, w, BarHeight);
    }
}

}  // namespace

// Darkens every channel by minus with no clamping. Callers here pass two arguments, so minus needs
// a default in its declaration.
void SetColour(draw::Canvas& canvas, Rgb c, int minus)
{
    canvas.SetColour(c.r - minus, c.g - minus, c.b - minus);
}

// Draws a 1-pixel frame inside the rectangle. The sides are h - 2 tall between the full-width top
// and bottom rows, so corners are filled once.
void DrawOutline(draw::Canvas& canvas, float x, float y, float w, float h)
{
    canvas.FillRect(x, y, w, 1);
    canvas.FillRect(x, y + h - 1, w, 1);
    canvas.FillRect(x, y + 1, 1, h - 2);
    canvas.FillRect(x + w - 1, y + 1, 1, h - 2);
}

void DrawBehindBarsLeft(draw::Canvas& canvas, const SpectrumArray& values)
{
    DrawBars(canvas, values, false);
}

void DrawBehindBarsRight(draw::Canvas& canvas, const SpectrumArray& values)
{
    DrawBars(canvas, values, true);
}
