// The player page: title and status lines, the canvas with the start picture, the
// control strip, the lower panes, the connection dots, the meters and the volume.
#include "shell/window_build.h"

#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/image_button.h"
#include "settings/gadget_texts.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

namespace {

// The cell of RecordIconStrip drawn on the record button; the pane arrows below come from the same
// strip.
constexpr int RecordCell = 2;
constexpr int PaneArrowSongHistory = 1;  // shown while the song history is the pane
// Shown while the server list is the pane, that is when SettingsPaneTab is 1.
constexpr int PaneArrowServerList = 0;
const QString StartPicture = QStringLiteral("kesa_start.jpg");

// Draws the start picture at the canvas origin and presents it at once, with pending system
// messages handled before and after.
void ShowStartPicture()
{
    gui::ProcessPendingSystemMessages();
    draw::Canvas& canvas = SpectrumCanvas->Surface();
    canvas.DrawPicture(LoadBuiltInImage(StartPicture), 0, 0);
    canvas.Present();
    gui::ProcessPendingSystemMessages();
}

// The three arrays are matched by index, so the order server list, song history, record log must
// agree with the pane indices used with PlayerPanes elsewhere. Each pane starts hidden at y 119,
// and its box's size comes from the pane's ClientSize, not from the rectangle passed in.
void BuildLowerPanes()
{
    gui::ListBox** boxes[PlayerPaneCount] = {&ServerListBox, &SongHistoryBox, &RecordLogBox};
    const char* paneNames[PlayerPaneCount] = {"ServerListPane", "SongHistoryPane", "RecordLogPane"};
    const char* boxNames[PlayerPaneCount] = {"ServerListBox", "SongHistoryBox", "RecordLogBox"};
    for (int i = 0; i < PlayerPaneCount; ++i) {
        gui::Panel* pane = Locked(new gui::Panel(PlayerPage, paneNames[i], QRect(0, 119, 278, 0)), AllLocks);
        pane->Show(false);
        PlayerPanes[i] = pane;
        // 3 px below the pane's top, as wide as the pane + 2 and 3 px less than its height.
        const QSize size = pane->ClientSize();
        *boxes[i]
            = Locked(new gui::ListBox(pane, boxNames[i], QRect(-1, 3, size.width() + 2, size.height() - 3)), AllLocks);
    }
}

}  // namespace

// The canvas is created before ShowStartPicture draws on it, and ControlStrip before the two
// buttons placed in it; the pane toggle button starts hidden.
void BuildPlayerPage()
{
    PlayerPage = MakePage("PlayerPage", false);
    PlayerPage->SetMouseReport(gui::MouseReport::Wheel);
    TitleLabel = Locked(new gui::Label(PlayerPage, "TitleLabel", QRect(0, 3, 278, 16), gui::Align::Centre, true),
                        Locks{1, 1, 1, 0});
    TitleLabel->SetText("Velmora");
    TitleLabel->SetMouseReport(gui::MouseReport::Wheel);
    StatusLabel = Locked(new gui::Label(PlayerPage, "StatusLabel", QRect(0, 19, 278, 16), gui::Align::Centre),
                         Locks{1, 1, 1, 0});
    StatusLabel->SetText(Txt(StatusTexts, 1) + "...");
    StatusLabel->SetMouseReport(gui::MouseReport::Wheel);

    SpectrumCanvas
        = Locked(new gui::CanvasGadget(PlayerPage, "SpectrumCanvas", QRect(2, 35, 274, 87)), Locks{0, 0, 1, 0});
    // The tooltip takes the host known at build time.
    SpectrumCanvas->SetTooltip(Txt(TooltipTexts, 3) + ": " + CurrentStationHost);
    ShowStartPicture();

    ControlStrip = Locked(new gui::Panel(PlayerPage, "ControlStrip", QRect(69, 123, 135, 30)), Locks{0, 0, 0, 1});
    RecordButton = CreateImageButton("RecordButton", 0, 0, 15, 15, ControlStrip, Locks{1, 0, 0, 1});
    RecordButton->SetStripCell(RecordIconStrip, RecordCell);
    PaneToggleButton = CreateImageButton("PaneToggleButton", 0, 15, 15, 15, ControlStrip, Locks{1, 0, 0, 1});
    // The arrow follows SettingsPaneTab: 1 gives the server-list arrow, and any other value gives
    // the song-history arrow.
    PaneToggleButton->SetStripCell(RecordIconStrip, SettingsPaneTab == 1 ? PaneArrowServerList : PaneArrowSongHistory);
    PaneToggleButton->Show(false);

    BuildLowerPanes();
}

// The wait label belongs to MainWindow itself, while the dots belong to the player page.
void BuildWaitLabelAndConnectDots()
{
    WaitLabel = Locked(new gui::Label(MainWindow, "WaitLabel", QRect(0, 3, 278, 16), gui::Align::Centre, true),
                       Locks{0, 0, 1, 0});
    WaitLabel->SetText(GadgetText(&WaitLabel));
    WaitLabel->Show(false);
    gui::Panel** dots[] = {&ConnectDot1, &ConnectDot2, &ConnectDot3, &ConnectDot4};
    const int dotX[] = {2, 21, 40, 59};
    // Four 16 px dots sit 19 px apart at y 133; i = 0 gives "ConnectDot1" at x 2, and i = 3 gives
    // "ConnectDot4" at x 59.
    for (int i = 0; i < 4; ++i)
        *dots[i] = Locked(new gui::Panel(PlayerPage, QString("ConnectDot%1").arg(i + 1), QRect(dotX[i], 133, 16, 16)),
                          Locks{0, 0, 0, 1});
}

void BuildPlayerMeterAndVolume()
{
    // Two 10 px halves with a 3 px gap fill the 23 px meter panel.
    MeterPanel = Locked(new gui::Panel(PlayerPage, "MeterPanel", QRect(214, 133, 23, 15)), Locks{0, 1, 0, 1});
    MeterLeft = new gui::Panel(MeterPanel, "MeterLeft", QRect(0, 0, 10, 15));
    MeterRight = new gui::Panel(MeterPanel, "MeterRight", QRect(13, 0, 10, 15));
    MeterLeft->SetMouseReport(gui::MouseReport::Wheel);
    MeterRight->SetMouseReport(gui::MouseReport::Wheel);

    VolumeTrack = Locked(new gui::Panel(PlayerPage, "VolumeTrack", QRect(2, 123, 55, 30), gui::PanelKind::Active),
                         Locks{1, 0, 0, 1});
    VolumeTrack->SetPicture(LoadBuiltInImage("vlm_volumeslider_bg.png"), gui::PictureMode::Tiled);
    // The knob's x is half the volume: 50 puts it at 25, and 100 at 50, where the 5 px knob ends
    // at the 55 px track's right edge.
    VolumeKnob = new gui::Panel(VolumeTrack, "VolumeKnob", QRect(SettingsVolume / 2, 4, 5, 22), gui::PanelKind::Active);
    VolumeKnob->SetPicture(LoadBuiltInImage("vlm_volumeslider.png"), gui::PictureMode::Tiled);
    // For example, a volume of 80 shows the tooltip text followed by " 80%".
    VolumeKnob->SetTooltip(Txt(TooltipTexts, 11) + " " + QString::number(SettingsVolume) + "%");
}
