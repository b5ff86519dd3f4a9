// Style 6 "Retro Grid": two rows of bars above a horizon, a floor with perspective lines
// moving towards the viewer, and the station logo flying in from the top edge.
#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/draw/strip.h"
#include "settings/random_numbers.h"
#include "ui/pictures.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// RetroScheme, always below SchemeCount, indexes both Schemes and the cell of RetroBackground
// drawn below the horizon in each frame.
constexpr int SchemeCount = 7;
constexpr int Bands = 17;
// SpectrumLevel scales a band by BarFactor and caps it at MaxBar pixels: 0.05 gives 25, and
// anything from 0.08 up gives 40.
constexpr float BarFactor = 500.0f;
constexpr int MaxBar = 40;
constexpr int HorizonDim = 70;
// Floor phases are degrees 0..89. DrawFloorLines puts phase p at y = 98 - 54·sin(90 - p), so phase
// 0 lies on the horizon at y 44 and phase 60 at y 71. The lines speed up as they come nearer.
constexpr int PhaseCount = 90;
constexpr float LogoStartX = 108.0f;
constexpr float LogoStartY = -17.0f;
constexpr float LogoStartScale = 0.2f;
// The logo moves down 1 pixel per frame, so from y -17 it is drawn 238 times before it restarts.
// Its last frame is drawn at a scale near 1.5.
constexpr float LogoLastY = 220.0f;
constexpr int White = 255;

struct Scheme {
    Rgb line;
    Rgb bar[2];  // the same twice where the scheme offers one colour
};

constexpr std::array<Scheme, SchemeCount> Schemes{{
    {{50, 50, 250}, {{200, 0, 230}, {80, 80, 80}}},
    {{200, 200, 0}, {{160, 0, 0}, {160, 0, 0}}},
    {{220, 0, 250}, {{0, 170, 160}, {0, 170, 160}}},
    {{255, 0, 0}, {{255, 130, 10}, {180, 180, 0}}},
    {{80, 250, 60}, {{180, 180, 0}, {180, 180, 0}}},
    {{0, 200, 190}, {{110, 110, 110}, {110, 110, 110}}},
    {{150, 150, 150}, {{60, 230, 40}, {25, 90, 210}}},
}};

bool HasTwoBarColours(int scheme)
{
    return scheme == 0 || scheme == 3 || scheme == 6;
}

draw::Strip RetroBackground;
// -1 lets the first InitRetroGrid pick any scheme; later calls never pick the previous scheme
// again.
int RetroScheme = -1;
Rgb RetroLineColour{};
Rgb RetroBarColour{};
std::array<int, 5> FloorPhases{};
// These are the bottom x of the eight perspective lines and stay fixed after InitRetroGrid: -23,
// 17, 57 and 97 lie left of the centre line at 137, and 177 to 297 lie right of it.
std::array<int, 8> LineBases{};
struct {
    float x = LogoStartX;
    float y = LogoStartY;
    float scale = LogoStartScale;
} RetroLogo;

void RestartLogo()
{
    RetroLogo.x = LogoStartX;
    RetroLogo.y = LogoStartY;
    RetroLogo.scale = LogoStartScale;
}

void DrawBars(draw::Canvas& canvas, const SpectrumArray& values, bool right)
{
    for (int i = 0; i < Bands; ++i) {
        const int h = SpectrumLevel(values[i], BarFactor, MaxBar);
        // Left bars run from x 0 to 136 and right bars from 265 down to 137. Band 0 of each
        // channel sits at an outer edge, so the two rows mirror each other about the centre.
        const float x = float(right ? 265 - 8 * i : 8 * i);
        SetColour(canvas, RetroLineColour);
        // A one-pixel cap in the line colour sits just above each bar. The negative height grows
        // the bar upward from the horizon at y 44; for example, h 25 puts the cap at y 18.
        canvas.FillRect(x, float(43 - h), 8, 1);
        SetColour(canvas, RetroBarColour);
        canvas.FillRect(x, 44, 8, float(-h));
    }
}

void DrawFloorLines(draw::Canvas& canvas)
{
    for (int& phase : FloorPhases) {
        phase = (phase + 1) % PhaseCount;
        const double y = 98 - 54 * std::sin((90 - phase) * std::numbers::pi / 180);
        canvas.DrawLine(1, float(y), 273, float(y));
    }
}

void DrawPerspectiveLines(draw::Canvas& canvas)
{
    for (int i = 0; i < 8; ++i) {
        // The tops lean toward the centre: the left lines end on the horizon at x 17, 48, 79 and
        // 110, and the right lines at 161, 192, 223 and 254.
        const int top = LineBases[i] + (i < 4 ? 40 : 20) - 9 * i;
        canvas.DrawLine(float(LineBases[i]), 85, float(top), 44);
    }
}

void DrawFlyingLogo(draw::Canvas& canvas)
{
    // Once y passes 220 the flight starts over, and nothing is drawn in that frame.
    if (RetroLogo.y > LogoLastY) {
        RestartLogo();
        return;
    }
    canvas.SetBlend(draw::Blend::Solid);
    canvas.SetScale(RetroLogo.scale, RetroLogo.scale);
    canvas.SetColour(White, White, White);
    canvas.DrawPicture(StationLogoImage, RetroLogo.x, RetroLogo.y);
    // The scale is reset here so that the outline drawn later in the frame is not scaled.
    canvas.SetScale(1, 1);
    RetroLogo.y += 1.0f;
    RetroLogo.x -= 0.74f;
    RetroLogo.scale += 0.0055f;
}

}  // namespace

void LoadRetroBackground()
{
    if (RetroBackground.IsEmpty())
        RetroBackground = LoadBuiltInCells("vlm_retro_bg40.png", 16, 40, 7, draw::LoadMasked | draw::LoadFiltered);
}

void InitRetroGrid()
{
    RestartLogo();
    SeedRandomFromClock();
    LoadRetroBackground();
    for (int i = 0; i < 8; ++i)
        LineBases[i] = i < 4 ? 40 * i - 23 : 40 * i + 17;
    for (int i = 0; i < 5; ++i)
        FloorPhases[i] = 90 - 18 * i;
    int scheme;
    do
        scheme = RandomInt(0, SchemeCount - 1);
    while (scheme == RetroScheme);
    RetroScheme = scheme;
    RetroLineColour = Schemes[scheme].line;
    // Only schemes 0, 3 and 6 hold two different bar colours, so a coin toss picks one of them;
    // every other scheme takes bar[0].
    RetroBarColour = Schemes[scheme].bar[HasTwoBarColours(scheme) ? RandomInt(0, 1) : 0];
}

void DrawRetroGridFrame()
{
    draw::Canvas* canvas = CanvasCurrent();
    if (!canvas)
        return;
    canvas->Clear();
    canvas->SetColour(White, White, White);
    // A failed read skips only that side's bars.
    if (ReadChannelSpectrum(SpectrumValues, 0) == 0)
        DrawBars(*canvas, SpectrumValues, false);
    if (ReadChannelSpectrum(SpectrumValues, 1) == 0)
        DrawBars(*canvas, SpectrumValues, true);
    for (int i = 0; i < 17; ++i)
        canvas->DrawStripCell(RetroBackground, RetroScheme, float(1 + 16 * i), 47);
    // The horizon is drawn 70 dimmer in each component. The undimmed line colour set next also
    // serves DrawFloorLines and DrawPerspectiveLines, which set no colour of their own.
    SetColour(*canvas, RetroLineColour, HorizonDim);
    canvas->DrawLine(1, 44, 273, 44);
    SetColour(*canvas, RetroLineColour);
    canvas->DrawLine(137, 44, 137, 85);
    DrawFloorLines(*canvas);
    DrawPerspectiveLines(*canvas);
    // DrawFlyingLogo leaves the colour white and the blend solid, so the black colour of the
    // outline has to be set after it.
    DrawFlyingLogo(*canvas);
    canvas->SetColour(0, 0, 0);
    DrawOutline(*canvas, 0, 0, 274, 87);
    canvas->Present();
}
