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

// Whether a style's frame reads all 64 values of a channel (the others read band 0 or nothing).
bool ReadsWholeSpectrum(int style, int channelOffset)
{
    switch (style) {
    case BehindBarsStyle:
    case FlowingRiverStyle:
    case RetroGridStyle:
        return true;
    case SnowfallStyle:
        return channelOffset == 0;
    default:
        return false;
    }
}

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

void DrawStyleFrame(int style)
{
    draw::Canvas* canvas = nullptr;
    if (style == DefaultStyle || style == BehindBarsStyle || style == FlowingRiverStyle) {
        canvas = CanvasCurrent();
        if (!canvas)
            return;
    }
    switch (style) {
    case DefaultStyle:
        DrawDefaultFrame(*canvas);
        break;
    case BehindBarsStyle:
        DrawBehindBarsFrame(*canvas);
        break;
    case FlowingRiverStyle:
        DrawFlowingRiverFrame(*canvas);
        break;
    case SnowfallStyle:
        DrawSnowfallFrame();
        break;
    case DigitalClockStyle:
        DrawClockFrame();
        break;
    case GraveyardStyle:
        DrawGraveyardFrame();
        break;
    case RetroGridStyle:
        DrawRetroGridFrame();
        break;
    case PicketFenceStyle:
        DrawPicketFenceFrame();
        break;
    default:
        break;  // any other value draws nothing
    }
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

// The set-up that a newly chosen style needs (style 3 is handled by the callers).
void PrepareChosenStyle(int style)
{
    switch (style) {
    case FlowingRiverStyle:
        InitFlowingRiver();
        break;
    case DigitalClockStyle:
        LoadClockStrips();
        break;
    case GraveyardStyle:
        InitGraveyardScene();
        break;
    case RetroGridStyle:
        InitRetroGrid();
        break;
    case PicketFenceStyle:
        InitPicketFence();
        break;
    default:
        break;
    }
}

void StepStyleByCanvas()
{
    SettingsSpectrumStyle = SettingsSpectrumStyle + 1 >= StyleCount ? 0 : SettingsSpectrumStyle + 1;
    draw::Canvas* canvas = ResetDrawingState();
    if (canvas)
        canvas->SetAlpha(1.0f);
    if (SettingsSpectrumStyle == DefaultStyle)
        DrawLogoAtOnce(canvas);
    else if (SettingsSpectrumStyle == SnowfallStyle)
        SnowflakeList = {};
    else
        PrepareChosenStyle(SettingsSpectrumStyle);
    if (SpectrumStyleCombo)
        SpectrumStyleCombo->Select(SettingsSpectrumStyle);
}

void ChooseStyleFromCombo()
{
    SettingsSpectrumStyle = SpectrumStyleCombo->Selected();
    if (SettingsSpectrumStyle == SnowfallStyle)
        SnowflakeList = {};
    else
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
    draw::MakeCurrent(&SpectrumCanvas->Surface());
    return &SpectrumCanvas->Surface();
}

void DrawVisualiserFrame()
{
    if (!FrameWanted())
        return;
    const CoalescedPresents coalesced;
    const SpectrumFrame reads(ReadsWholeSpectrum(SettingsSpectrumStyle, 0),
                              ReadsWholeSpectrum(SettingsSpectrumStyle, 1));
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
    if (SettingsSpectrumStyle == GraveyardStyle || SettingsSpectrumStyle == RetroGridStyle
        || SettingsSpectrumStyle == PicketFenceStyle)
        PrepareChosenStyle(SettingsSpectrumStyle);
}
