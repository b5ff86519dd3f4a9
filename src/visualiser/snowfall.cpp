// Style 3 "Snowfall": snow falling over the station logo, which brightens with the loudness.
#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "settings/random_numbers.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"

namespace {

constexpr int FlakesPerFrame = 5;
constexpr int LowestRow = 84;
constexpr int TopRow = 2;
constexpr float LevelFactor = 400.0f;
constexpr int MaxLevel = 14;
constexpr int White = 255;

// A new or restarted flake starts on row 2 at an x from 1 to 272, with a speed of 1 to 4 pixels
// per frame.
void RestartFlake(TSnowflake& flake)
{
    flake.x = RandomInt(1, 272);
    flake.z = RandomInt(1, 4);
    flake.y = TopRow;
}

}  // namespace

void AddSnowflakes()
{
    for (int i = 0; i < FlakesPerFrame; ++i) {
        TSnowflake flake;
        RestartFlake(flake);
        SnowflakeList.push_back(flake);
    }
}

void DrawSnowfall(const SpectrumArray& values)
{
    float sum = 0;
    for (float v : values)
        sum += v;
    // The mean of all bands sets the logo's grey. A mean of 0.02 scales to level 8 and grey 104;
    // levels cap at 14, which is grey 152.
    const int level = SpectrumLevel(sum / float(values.size()), LevelFactor, MaxLevel);
    const int grey = 40 + 8 * level;
    draw::Canvas* canvas = CanvasCurrent();
    if (!canvas)
        return;
    canvas->SetColour(grey, grey, grey);
    canvas->DrawPicture(StationLogoImage, 0, 0);
    canvas->SetColour(White, White, White);
    for (TSnowflake& flake : SnowflakeList) {
        flake.x += RandomInt(-1, 1);
        flake.y += flake.z;
        // A flake that passes row 84 restarts at the top in the same frame. Its x drifts by -1, 0
        // or 1 each frame and is not bounded.
        if (flake.y > LowestRow)
            RestartFlake(flake);
        const float side = flake.z == 1 ? 1.0f : 2.0f;
        canvas->FillRect(float(flake.x), float(flake.y), side, side);
    }
    canvas->Present();
}
