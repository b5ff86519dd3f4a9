// Style 2 "Flowing River": two rows of level columns meeting in the middle, mirrored
// below as a darkened reflection with drifting streaks.
#include "platform/draw/canvas.h"
#include "platform/draw/strip.h"
#include "settings/random_numbers.h"
#include "ui/pictures.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"

#include <array>

namespace {

// 19 columns of 7 pixels run each way: the left row goes from x 130 down to 4, and the right row
// from 137 up to 263.
constexpr int Bands = 19;
constexpr int CellWidth = 7;
constexpr int TopCell = 6;
// With TopCell, this scales a band value to one of the river strip's 7 cells, 0 to 6.
constexpr float CellFactor = 70.0f;
constexpr int StreakCount = 32;
// A streak moves right one pixel per frame, and past x 271 it restarts at x 1 on a new row.
constexpr int StreakLastX = 271;
// The top 42 rows, which match the 42-pixel cells drawn at y 1, are copied and flipped to start at
// y 45.
constexpr int ReflectionHeight = 42;
constexpr float GradientAlpha = 0.6f;
constexpr int StreakGrey = 110;

draw::Strip RiverStrip;
QImage MirrorGradient;

struct Streak {
    int x = 0;
    int y = 0;
};
// Positions persist across frames; InitFlowingRiver scatters them.
std::array<Streak, StreakCount> RiverStreaks;

// Any row from 46 to 86.
int StreakRow()
{
    return RandomInt(2, 42) + 44;
}

void DrawColumns(draw::Canvas& canvas, const SpectrumArray* values, int x0, int direction)
{
    for (int k = 0; k < Bands; ++k) {
        // With null values, every column shows cell 0.
        const int cell = values ? SpectrumLevel((*values)[k], CellFactor, TopCell) : 0;
        canvas.DrawStripCell(RiverStrip, cell, float(x0 + direction * CellWidth * k), 1);
    }
}

}  // namespace

void InitFlowingRiver()
{
    if (MirrorGradient.isNull())
        MirrorGradient = LoadBuiltInImage("vlm_mirror_grad.png", draw::LoadMasked | draw::LoadFiltered);
    if (RiverStrip.IsEmpty())
        RiverStrip = LoadBuiltInCells("vlm_riverspec.png", 7, 42, 7, draw::LoadMasked | draw::LoadFiltered);
    for (Streak& s : RiverStreaks) {
        // Only even rows are accepted at start; rows chosen later by the reflection may be odd.
        do
            s.y = StreakRow();
        while (s.y % 2 != 0);
        // A start from x 1 to 269 keeps the 4-pixel streak, x to x + 3, within 272 at first.
        s.x = RandomInt(1, 269);
    }
    if (draw::Canvas* canvas = CanvasCurrent())
        canvas->SetAlpha(GradientAlpha);
}

void DrawFlowingRiverLeft(draw::Canvas& canvas, const SpectrumArray& values)
{
    // The two rows meet at x 137: the left row's first column spans 130 to 136.
    DrawColumns(canvas, &values, 130, -1);
}

void DrawFlowingRiverRight(draw::Canvas& canvas, const SpectrumArray& values)
{
    DrawColumns(canvas, &values, 137, 1);
}

// When idle, only the right row is drawn, with every column at cell 0.
void DrawFlowingRiverRightIdle(draw::Canvas& canvas)
{
    DrawColumns(canvas, nullptr, 137, 1);
}

void DrawFlowingRiverReflection(draw::Canvas& canvas)
{
    // The grab copies whatever is on the canvas, so both column rows must be drawn first this
    // frame.
    const QImage reflection = canvas.Grab(0, 0, draw::CanvasWidth, ReflectionHeight);
    canvas.DrawPixmap(draw::Flipped(reflection), 0, 45);
    canvas.SetBlend(draw::Blend::Alpha);
    // The gradient starts two rows above the flipped copy and blends over it.
    canvas.DrawPicture(MirrorGradient, 0, 43);
    canvas.SetBlend(draw::Blend::Solid);
    canvas.SetColour(StreakGrey, StreakGrey, StreakGrey);
    for (Streak& s : RiverStreaks) {
        canvas.DrawLine(float(s.x), float(s.y), float(s.x + 3), float(s.y));
        if (s.x < StreakLastX) {
            ++s.x;
        } else {
            s.x = 1;
            s.y = StreakRow();
        }
    }
}
