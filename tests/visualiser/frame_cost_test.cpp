// What a frame costs: each channel read once however many parts of the frame use it, a
// still logo not drawn again, and no ticks or kept sound while no frame can be drawn.
#include "visualiser_fixture.h"

#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/gui/timers.h"
#include "settings/settings.h"
#include "shell/tray_record.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/program_timers.h"
#include "visualiser/visualiser.h"

#include <memory>

namespace vistest {
namespace {

// A suite of its own: VisualiserTest's tests must run after the golden frames.
class FrameCost : public VisualiserTest { };

TEST_F(FrameCost, AFrameReadsEachChannelOnceWhateverReadsIt)
{
    struct Case {
        int style;
        int meters;
        int reads;  // per frame
    };
    // The meters read band 0 of both channels; the Graveyard's trail both, the Picket
    // Fence the left; styles 1, 2 and 6 read both whole, Snowfall the left.
    const Case cases[] = {
        {DefaultStyle, 1, 2},     {DefaultStyle, 0, 0},     {BehindBarsStyle, 1, 2},   {BehindBarsStyle, 0, 2},
        {SnowfallStyle, 1, 2},    {SnowfallStyle, 0, 1},    {DigitalClockStyle, 0, 0}, {GraveyardStyle, 1, 2},
        {PicketFenceStyle, 1, 2}, {PicketFenceStyle, 0, 1}, {RetroGridStyle, 1, 2},    {FlowingRiverStyle, 1, 2},
    };
    for (const Case& c : cases) {
        // Chosen without their preparation: the golden frames expect the first choice of
        // the Retro Grid and the Picket Fence in this process.
        if (c.style == RetroGridStyle || c.style == PicketFenceStyle)
            SettingsSpectrumStyle = c.style;
        else
            ChooseStyle(c.style);
        SettingsSpectrumOn = c.meters;
        SetConstant(0.5f);
        const int before = Reads();
        Frame();
        EXPECT_EQ(Reads() - before, c.reads) << "style " << c.style << ", meters " << c.meters;
    }
    SettingsSpectrumOn = 1;
}

TEST_F(FrameCost, TheDefaultStyleDrawsItsStillLogoOnlyWhenTheCanvasOrTheLogoChanged)
{
    ChooseStyle(DefaultStyle);
    Frame();
    EXPECT_EQ(Shown().pixelColor(100, 40), StationLogoImage.pixelColor(100, 40));
    const int presents = Presents();
    Frame();
    Frame();
    EXPECT_EQ(Presents(), presents) << "nothing changed: nothing drawn or presented";

    // Something else drew on the canvas (without presenting): the logo is drawn over it.
    draw::Canvas& canvas = SpectrumCanvas->Surface();
    canvas.SetColour(0, 0, 0);
    canvas.FillRect(90, 30, 20, 20);
    Frame();
    EXPECT_EQ(Presents(), presents + 1);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(100, 40), StationLogoImage.pixelColor(100, 40));
    EXPECT_EQ(Shown().pixelColor(100, 40), StationLogoImage.pixelColor(100, 40));

    // Cleared and presented (a cancelled connect), then another station's logo.
    canvas.Clear();
    canvas.Present();
    Frame();
    EXPECT_EQ(Shown().pixelColor(100, 40), StationLogoImage.pixelColor(100, 40));
    StationLogoImage = StationLogoImage.mirrored(true, false);
    Frame();
    EXPECT_EQ(Shown().pixelColor(100, 40), StationLogoImage.pixelColor(100, 40));
    EXPECT_EQ(Presents(), presents + 4);
}

TEST_F(FrameCost, TheFastTimerSleepsWhileNoFrameCanBeDrawnUnlessAWaitHoldsIt)
{
    std::unique_ptr<gui::Timer> own;
    if (!TimerFast) {
        own = std::make_unique<gui::Timer>(TimerFastPeriodMs);
        TimerFast = own.get();
    }
    UpdateVisualiserNeeds();
    EXPECT_TRUE(TimerFast->IsRunning()) << "the player page shows a playing stream";
    struct Case {
        int tray;
        bool pageHidden;
        int playing;
    };
    for (const Case& c : {Case{1, false, 1}, Case{0, true, 1}, Case{0, false, 0}}) {
        TrayIconShown = c.tray;
        PlayerPage->Show(!c.pageHidden);
        StreamPlaying = c.playing;
        UpdateVisualiserNeeds();
        EXPECT_FALSE(TimerFast->IsRunning()) << c.tray << c.pageHidden << c.playing;
        {
            const FastTicksHold wait;
            EXPECT_TRUE(TimerFast->IsRunning()) << "a nested wait counts the ticks";
            UpdateVisualiserNeeds();
            EXPECT_TRUE(TimerFast->IsRunning());
        }
        EXPECT_TRUE(TimerFast->IsRunning()) << "left running until the main loop takes over";
        UpdateVisualiserNeeds();
        EXPECT_FALSE(TimerFast->IsRunning());
        TrayIconShown = 0;
        PlayerPage->Show(true);
        StreamPlaying = 1;
        UpdateVisualiserNeeds();
        EXPECT_TRUE(TimerFast->IsRunning());
    }
    if (own)
        TimerFast = nullptr;
}

}  // namespace
}  // namespace vistest
