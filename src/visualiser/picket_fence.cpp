// Style 7 "Picket Fence": 120 narrow columns whose heights record the recent loudness
// and scroll to the right.
#include "platform/draw/canvas.h"
#include "settings/random_numbers.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"

#include <array>

namespace {

// 120 columns 2 pixels apart run from x 16 to 255, between the black posts at 15 and 256.
constexpr int ColumnCount = 120;
constexpr int ColourCount = 9;
constexpr float LevelFactor = 15.0f;
// A level L column starts at y 24 + L and is 42 - 2L tall. Level 0 fills rows 24 to 65, and level
// 20 leaves only rows 44 and 45.
constexpr int MaxLevel = 20;

constexpr std::array<Rgb, ColourCount> FenceColourTable{{
    {145, 60, 205},
    {240, 75, 95},
    {245, 110, 60},
    {245, 215, 65},
    {45, 170, 195},
    {150, 205, 75},
    {130, 145, 150},
    {85, 120, 230},
    {220, 220, 220},
}};

// Index 0 holds the newest level. Each frame moves every value one column right, and the oldest
// one drops off.
std::array<int, ColumnCount> FenceLevels{};
std::array<int, ColumnCount> FenceColumnX{};
Rgb FenceColour{};
Rgb FenceBackColour{};
int FenceColourIndex = 0;
int FenceBackIndex = 0;

int RandomColourIndex()
{
    return int(RandomReal(ColourCount));
}

// Level 7 gives 14, while level 11 gives 22, which is capped at 20.
void PushPicketFenceLevel()
{
    // The level is doubled after the truncation, so it is always even.
    FenceLevels[0] = std::min(SpectrumLevel(ReadChannelLowestBand(0), LevelFactor, MaxLevel) * 2, MaxLevel);
}

void DrawPicketFenceColumn(draw::Canvas& canvas, int x, int level)
{
    canvas.FillRect(float(x), float(24 + level), 2, float(42 - 2 * level));
}

void DrawPicketFence(draw::Canvas& canvas)
{
    // The copy runs from the right end so each value is read before it is overwritten. Because it
    // runs after PushPicketFenceLevel, the newest level fills both index 0 and index 1.
    for (int i = ColumnCount - 2; i >= 0; --i)
        FenceLevels[i + 1] = FenceLevels[i];
    canvas.SetColour(0, 0, 0);
    canvas.FillRect(15, 24, 1, 42);
    canvas.FillRect(256, 24, 1, 42);
    SetColour(canvas, FenceColour);
    for (int i = 0; i < ColumnCount; ++i)
        DrawPicketFenceColumn(canvas, FenceColumnX[i], FenceLevels[i]);
}

}  // namespace

// An out-of-range index keeps the colour already set. Column x positions are also set here; until
// the first call they are all 0.
void SetPicketFenceColours(int first, int second)
{
    if (first >= 0 && first < ColourCount)
        FenceColour = FenceColourTable[first];
    if (second >= 0 && second < ColourCount)
        FenceBackColour = FenceColourTable[second];
    for (int i = 0; i < ColumnCount; ++i)
        FenceColumnX[i] = 16 + 2 * i;
}

void InitPicketFence()
{
    FenceLevels.fill(0);
    // New colours differ from the last round's and from each other. On the first call the previous
    // indices are 0, so entry 0 is skipped then.
    const int previousColour = FenceColourIndex;
    do
        FenceColourIndex = RandomColourIndex();
    while (FenceColourIndex == previousColour);
    const int previousBack = FenceBackIndex;
    do
        FenceBackIndex = RandomColourIndex();
    while (FenceBackIndex == FenceColourIndex || FenceBackIndex == previousBack);
    SetPicketFenceColours(FenceColourIndex, FenceBackIndex);
}

void DrawPicketFenceFrame()
{
    draw::Canvas* canvas = CanvasCurrent();
    if (!canvas)
        return;
    // The back colour fills the inner 272 by 85 area, which the 274 by 87 outline at 0, 0 encloses
    // exactly.
    SetColour(*canvas, FenceBackColour);
    canvas->FillRect(1, 1, 272, 85);
    canvas->SetColour(0, 0, 0);
    DrawOutline(*canvas, 0, 0, 274, 87);
    PushPicketFenceLevel();
    DrawPicketFence(*canvas);
    canvas->Present();
}
