/*
 * Draws the player page's playing state: the title and status text, four connect dots, the mute
 * button's picture and tooltip, and the two meters. Text goes through Write, which skips a missing
 * label and then passes the label and text to the watcher set by SetPlayerLabelWatcher. Pictures
 * come from cell 0 or 1 of their strips, and the drawing functions do nothing for a widget that is
 * null.
 */
#include "audio/player_looks.h"

#include "audio/playback.h"
#include "settings/language_texts.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

namespace {

constexpr int ShortNameLength = 45;
constexpr int DarkDot = 0;
constexpr int LitDot = 1;
constexpr int MuteLook = 0;
constexpr int UnmuteLook = 1;
constexpr int MeterAtRest = 0;

PlayerLabelWatcher labelWatcher;

void Write(gui::Label* label, const QString& text)
{
    if (!label)
        return;
    label->SetText(text);
    if (labelWatcher)
        labelWatcher(label, text);
}

gui::Panel* Dot(int n)
{
    gui::Panel* dots[] = {ConnectDot1, ConnectDot2, ConnectDot3, ConnectDot4};
    // Maps dot numbers 1 to 4 onto the panels; any other n gives nullptr, so LightConnectDot(0) or
    // LightConnectDot(5) draws nothing.
    return n >= 1 && n <= 4 ? dots[n - 1] : nullptr;
}

}  // namespace

void ShowTitle(const QString& text)
{
    Write(TitleLabel, text);
}

void ShowStatus(const QString& text)
{
    Write(StatusLabel, text);
}

QString ShortStationName()
{
    // QString::left returns the whole name when it is shorter than the limit, so a 12-character
    // name comes back unchanged.
    return CurrentStationName.left(ShortNameLength);
}

void SetPlayerLabelWatcher(PlayerLabelWatcher watcher)
{
    labelWatcher = std::move(watcher);
}

void DarkenConnectDots()
{
    for (int n = 1; n <= 4; ++n)
        if (gui::Panel* dot = Dot(n))
            ApplyGadgetPixmap(dot, ConnectDotsStrip.Cell(DarkDot), 0);
}

void LightConnectDot(int n)
{
    if (gui::Panel* dot = Dot(n))
        ApplyGadgetPixmap(dot, ConnectDotsStrip.Cell(LitDot), 0);
}

void ShowMuteButtonAudible()
{
    if (!MuteButton)
        return;
    ApplyGadgetPixmap(MuteButton, MuteStopStrip.Cell(MuteLook), 0);
    MuteButton->SetTooltip(Txt(TooltipTexts, 1));
}

void ShowMuteButtonMuted()
{
    if (!MuteButton)
        return;
    ApplyGadgetPixmap(MuteButton, MuteStopStrip.Cell(UnmuteLook), 0);
    MuteButton->SetTooltip(Txt(TooltipTexts, 2));
}

void ShowMetersAtRest()
{
    if (MeterLeft)
        MeterLeft->SetPicture(MeterLeftStrip.Cell(MeterAtRest), gui::PictureMode::TopLeft);
    if (MeterRight)
        MeterRight->SetPicture(MeterRightStrip.Cell(MeterAtRest), gui::PictureMode::TopLeft);
}

void ClearMeters()
{
    if (MeterLeft)
        MeterLeft->ClearPicture();
    if (MeterRight)
        MeterRight->ClearPicture();
}
