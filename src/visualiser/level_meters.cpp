// The two level meters beside the player's controls: icon `level` of each meter strip.
#include "platform/draw/strip.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/visualiser.h"
#include "visualiser/visualiser_state.h"

namespace {

constexpr float LevelFactor = 15.0f;
constexpr int MaxLevel = 14;

// A skin's strip with fewer cells shows nothing for the levels it lacks.
void ShowLevel(gui::Panel* meter, const draw::Strip& strip, int channelOffset)
{
    const int level = SpectrumLevel(ReadChannelLowestBand(channelOffset), LevelFactor, MaxLevel);
    if (!meter)
        return;
    const QImage cell = strip.Cell(level);
    // The same icon again: nothing to repaint.
    if (cell.cacheKey() != meter->Picture().cacheKey() || cell.isNull() != meter->Picture().isNull())
        meter->SetPicture(cell, gui::PictureMode::TopLeft);
}

}  // namespace

void UpdateLevelMeters()
{
    ShowLevel(MeterLeft, MeterLeftStrip, 0);
    ShowLevel(MeterRight, MeterRightStrip, 1);
}
