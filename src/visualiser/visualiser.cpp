#include "visualiser/visualiser.h"

#include "audio/playback.h"
#include "audio/playback_hooks.h"
#include "library/shell_requests.h"
#include "platform/desktop/open_url.h"
#include "platform/draw/canvas.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "settings/url_text.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "ui/program_timers.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"

#include <iterator>

SpectrumArray SpectrumValues{};
std::vector<TSnowflake> SnowflakeList;
int GhostBlink = 0;
int GhostBlinkRising = 1;

namespace {

constexpr int White = 255;
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int TopBlinkCell = 2;
const QString NoHomepage = QStringLiteral("http://www.");

bool FrameWanted()
{
    return Shell().trayIconShown() == 0 && PlayerPage && !PlayerPage->IsHidden() && StreamPlaying != 0
        && HaveStreamChannel();
}

// Style 0 draws the same logo in the same state every frame. While the logo is the one
// it drew last and nothing has written to the back buffer since (a write changes the
// buffer's cache key), drawing and presenting it again would change no pixel.
struct StillLogo {
    qint64 logo = 0;
    qint64 back = 0;
};
StillLogo stillLogo;

void DrawDefaultFrame(draw::Canvas& canvas)
{
    canvas.SetColour(White, White, White);
    canvas.SetBlend(draw::Blend::Solid);
    if (stillLogo.logo == StationLogoImage.cacheKey() && stillLogo.back == canvas.BackBuffer().cacheKey())
        return;
    canvas.DrawPicture(StationLogoImage, 0, 0);
    canvas.Present();  // at the next vertical sync: the software canvas shows it at its next paint
    stillLogo = {StationLogoImage.cacheKey(), canvas.BackBuffer().cacheKey()};
}

// A frame reaches the screen with the event loop's next pass, not in a paint of its own.
struct CoalescedPresents {
    CoalescedPresents()
    {
        if (SpectrumCanvas)
            SpectrumCanvas->SetPresentsCoalesced(true);
    }
    ~CoalescedPresents()
    {
        if (SpectrumCanvas)
            SpectrumCanvas->SetPresentsCoalesced(false);
    }
    CoalescedPresents(const CoalescedPresents&) = delete;
    CoalescedPresents& operator=(const CoalescedPresents&) = delete;
};

void DrawBehindBarsFrame(draw::Canvas& canvas)
{
    canvas.SetColour(White, White, White);
    canvas.SetBlend(draw::Blend::Solid);
    canvas.DrawPicture(StationLogoImage, 0, 0);
    if (ReadChannelSpectrum(SpectrumValues, 0) == 0)
        DrawBehindBarsLeft(canvas, SpectrumValues);
    if (ReadChannelSpectrum(SpectrumValues, 1) == 0)
        DrawBehindBarsRight(canvas, SpectrumValues);
    canvas.Present();
}

void DrawFlowingRiverFrame(draw::Canvas& canvas)
{
    canvas.Clear();
    canvas.SetColour(White, White, White);
    if (ReadChannelSpectrum(SpectrumValues, 0) == 0)
        DrawFlowingRiverLeft(canvas, SpectrumValues);
    if (ReadChannelSpectrum(SpectrumValues, 1) == 0)
        DrawFlowingRiverRight(canvas, SpectrumValues);
    else
        DrawFlowingRiverRightIdle(canvas);
    DrawFlowingRiverReflection(canvas);
    canvas.Present();
}

void DrawSnowfallFrame()
{
    if (SnowflakeList.size() < std::size_t(MaxSnowflakes))
        AddSnowflakes();
    if (ReadChannelSpectrum(SpectrumValues, 0) == 0)
        DrawSnowfall(SpectrumValues);
}

// A frame of a style that draws on the canvas it is given: with no canvas, none.
template <void (*Draw)(draw::Canvas&)> void OnCurrentCanvas()
{
    if (draw::Canvas* canvas = CanvasCurrent())
        Draw(*canvas);
}

void ForgetSnowflakes()
{
    SnowflakeList = {};
}

// What a spectrum style is called in the style list, how it draws a frame and what it
// needs: the set-up when it is chosen and at start-up (null: none), whether a station
// change sets it up again, and whether a frame reads all 64 values of the left and of
// the right channel (the others read band 0 or nothing).
struct StyleRow {
    const char* name;
    void (*drawFrame)();
    void (*prepare)();
    bool preparedPerStation;
    bool readsWholeLeft;
    bool readsWholeRight;
};

// Row k is style k.
constexpr StyleRow Styles[] = {
    {"Default", OnCurrentCanvas<DrawDefaultFrame>, nullptr, false, false, false},
    {"Behind Bars", OnCurrentCanvas<DrawBehindBarsFrame>, nullptr, false, true, true},
    {"Flowing River", OnCurrentCanvas<DrawFlowingRiverFrame>, InitFlowingRiver, false, true, true},
    {"Snowfall", DrawSnowfallFrame, ForgetSnowflakes, false, true, false},
    {"Digital Clock", DrawClockFrame, LoadClockStrips, false, false, false},
    {"Graveyard", DrawGraveyardFrame, InitGraveyardScene, true, false, false},
    {"Retro Grid", DrawRetroGridFrame, InitRetroGrid, true, true, true},
    {"Picket Fence", DrawPicketFenceFrame, InitPicketFence, true, false, false},
};
static_assert(std::size(Styles) == SpectrumStyleCount, "one row per spectrum style");

// The row of a style number; any other value is no style and draws nothing.
const StyleRow* StyleOf(int style)
{
    return style >= 0 && style < SpectrumStyleCount ? &Styles[style] : nullptr;
}

void DrawStyleFrame(int style)
{
    if (const StyleRow* row = StyleOf(style))
        row->drawFrame();
}

// Canvas current; colour white; blend solid (the style choice's drawing state).
draw::Canvas* ResetDrawingState()
{
    draw::Canvas* canvas = CanvasCurrent();
    if (canvas) {
        canvas->SetColour(White, White, White);
        canvas->SetBlend(draw::Blend::Solid);
    }
    return canvas;
}

void DrawLogoAtOnce(draw::Canvas* canvas)
{
    if (!canvas || StationLogoImage.isNull())
        return;
    canvas->DrawPicture(StationLogoImage, 0, 0);
    canvas->Present();
}

// The set-up that a newly chosen style needs.
void PrepareChosenStyle(int style)
{
    if (const StyleRow* row = StyleOf(style); row && row->prepare)
        row->prepare();
}

void StepStyleByCanvas()
{
    SettingsSpectrumStyle = SettingsSpectrumStyle + 1 >= SpectrumStyleCount ? 0 : SettingsSpectrumStyle + 1;
    draw::Canvas* canvas = ResetDrawingState();
    if (canvas)
        canvas->SetAlpha(1.0f);
    if (SettingsSpectrumStyle == DefaultStyle)
        DrawLogoAtOnce(canvas);
    else
        PrepareChosenStyle(SettingsSpectrumStyle);
    if (SpectrumStyleCombo)
        SpectrumStyleCombo->Select(SettingsSpectrumStyle);
}

void ChooseStyleFromCombo()
{
    SettingsSpectrumStyle = SpectrumStyleCombo->Selected();
    SnowflakeList.clear();
    PrepareChosenStyle(SettingsSpectrumStyle);
    draw::Canvas* canvas = ResetDrawingState();
    if (SettingsSpectrumStyle == DefaultStyle)
        DrawLogoAtOnce(canvas);
}

bool IsWebAddress(const QString& url)
{
    return !url.isEmpty() && url != NoHomepage && (url.startsWith("http://") || url.startsWith("https://"));
}

void OpenHomepage()
{
    if (IsWebAddress(CurrentStationHomepage))
        desktop::OpenUrl(EscapeUrlSpaces(CurrentStationHomepage));
}

void SwitchLevelMeters()
{
    SettingsSpectrumOn = SpectrumCheckBox->IsChecked() ? 1 : 0;
    if (MeterLeft)
        MeterLeft->ClearPicture();
    if (MeterRight)
        MeterRight->ClearPicture();
}

void EmptyParticles()
{
    SnowflakeList.clear();
}

}  // namespace

draw::Canvas* CanvasCurrent()
{
    if (!SpectrumCanvas)
        return nullptr;
    return &SpectrumCanvas->Surface();
}

void DrawVisualiserFrame()
{
    if (!FrameWanted())
        return;
    const CoalescedPresents coalesced;
    const StyleRow* style = StyleOf(SettingsSpectrumStyle);
    const SpectrumFrame reads(style && style->readsWholeLeft, style && style->readsWholeRight);
    if (SettingsSpectrumOn == 1)
        UpdateLevelMeters();
    DrawStyleFrame(SettingsSpectrumStyle);
}

void UpdateVisualiserNeeds()
{
    SetFrameTicksWanted(FrameWanted());
}

void StepGhostBlink()
{
    if (StreamPlaying == 0 || SettingsSpectrumStyle != GraveyardStyle)
        return;
    if (GhostBlinkRising == 1) {
        if (++GhostBlink >= TopBlinkCell)
            GhostBlinkRising = 0;
    } else if (--GhostBlink <= 0) {
        GhostBlinkRising = 1;
    }
}

// The canvas gadget repaints itself from its front buffer (the last frame presented),
// so a paint never reaches the program's queue and nothing is drawn for it here.
void CanvasPaintHook(const gui::Event&) { }

void HandleVisualiserEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    if (SpectrumCanvas && e.source == SpectrumCanvas) {
        if (e.kind == K::MouseUp && e.data == RightButton)
            StepStyleByCanvas();
        else if (e.kind == K::MouseUp && e.data == LeftButton)
            OpenHomepage();
    } else if (SpectrumStyleCombo && e.source == SpectrumStyleCombo && e.kind == K::GadgetAction) {
        ChooseStyleFromCombo();
    } else if (SpectrumCheckBox && e.source == SpectrumCheckBox && e.kind == K::GadgetAction) {
        SwitchLevelMeters();
    }
}

void PrepareVisualiser()
{
    SpectrumValues.fill(0.0f);
    SnowflakeList.clear();
    ForgetClockText();
    MakeGraveyardState();
    LoadRetroBackground();
    PrepareChosenStyle(SettingsSpectrumStyle);
    VisualiserSteps steps;
    steps.forgetClockText = ForgetClockText;
    steps.prepareForStation = PrepareVisualiserForStation;
    steps.emptyParticles = EmptyParticles;
    SetVisualiserSteps(steps);
}

void PrepareVisualiserForStation()
{
    ForgetClockText();
    SnowflakeList.clear();
    if (const StyleRow* style = StyleOf(SettingsSpectrumStyle); style && style->preparedPerStation)
        PrepareChosenStyle(SettingsSpectrumStyle);
}

QStringList SpectrumStyleRowTexts()
{
    QStringList rows;
    for (int style = 0; style < SpectrumStyleCount; ++style)
        rows << QString::number(style) + QStringLiteral(" - ") + QString::fromLatin1(Styles[style].name);
    return rows;
}
