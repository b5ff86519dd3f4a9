/*
 * Runs the program's one loop: each event from gui::WaitEvent first goes through DispatchByKind,
 * which handles timer ticks, tray clicks, menu actions, termination and hover focus. It then goes
 * to the handler that HandlerForGadget returns for its source gadget's name. Every pass ends with
 * the sound systems' update and UpdateVisualiserNeeds. The slow timer's tick drives the
 * once-a-second work, including the stall watchdog that restarts a starved station, and the fast
 * timer's tick draws a visualiser frame. HoverGadget is the state that the MouseEnter and
 * MouseLeave cases share.
 */
#include "shell/event_loop.h"

#include "audio/audio_system.h"
#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/recording.h"
#include "library/station_list.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/gadget.h"
#include "platform/gui/panel.h"
#include "platform/gui/timers.h"
#include "settings/settings.h"
#include "shell/event_dispatch.h"
#include "shell/page_switch.h"
#include "shell/popup_menus.h"
#include "shell/program.h"
#include "shell/tray_record.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "visualiser/visualiser.h"

#include <QCursor>

// Null means no gadget holds the hover. MouseEnter sets it only from null, so a gadget entered
// while another still holds it gets no focus.
const void* HoverGadget = nullptr;

namespace {

void OnceASecond()
{
    // While TimerFast sleeps nothing took the streams' messages lately: take them now, so
    // that the second's work sees them as fresh as the ticks would have left them.
    if (!TimerFast || !TimerFast->IsRunning())
        UpdateSoundSystems();
    if (StreamPlaying != 0) {
        if (HaveStreamChannel())
            UpdateNowPlaying();
        // The restart runs when the starve count reaches exactly StallRestartSeconds. Setting the
        // count back to 0 below means the next restart needs that many starved seconds again.
        if (StreamStarveCount == StallRestartSeconds) {
            // The stall watchdog: start the station again from scratch.
            StopPlayback();
            // A running recording is stopped together with the stalled playback, before the
            // station is started again.
            if (RecordingActive == 1)
                StopRecording();
            StreamStarveCount = 0;
            UpdateAudioSystem();
            RestartStoppedStation();
        }
        StepGhostBlink();
    }
    // Runs on every slow tick, whether a stream plays or not, and the audio system is updated once
    // more at the end of the second's work.
    LogRecordingTitle();
    UpdateAudioSystem();
}

void HideIntoTray()
{
    if (SettingsTipsDisabled == 0)
        DropTrayIconData();
    MainWindow->Show(false);
    AddTrayIcon(TrayOwnerPanel, TrayTipText());
}

void RestoreFromTray()
{
    RemoveTrayIcon();
    MainWindow->Redraw();
    MainWindow->Show(true);
    MainWindow->Redraw();
    if (IsPlayerPageHidden())
        FocusStationList();
    MainWindow->Restore();
}

void PopUpTrayMenu()
{
    MainWindow->Activate();
    const QPoint at = QCursor::pos();
    TrayMenu->Popup(at.x(), at.y());
}

bool IsScrollPanel(const void* gadget)
{
    const auto* g = static_cast<const gui::Gadget*>(gadget);
    const QString& name = g->Name();
    return name == "OptionsScrollPanel" || name == "CreditsScrollPanel" || name == "EditorScrollPanel";
}

// Acts on the event's kind only. DispatchBySource runs afterwards for the source gadget, so one
// event can be handled by both.
void DispatchByKind(const gui::Event& e)
{
    using K = gui::EventKind;
    switch (e.kind) {
    case K::AppSuspend:
        if (MainWindow && MainWindow->IsMinimized())
            HideIntoTray();
        break;
    case K::TimerTick:
        if (e.source == TimerSlow)
            OnceASecond();
        else if (e.source == TimerFast)
            DrawVisualiserFrame();
        break;
    case K::MouseDown:
        // Only clicks on the tray owner panel count here: data 1 restores the window from the
        // tray, data 2 opens the tray menu at the cursor, and any other value does nothing.
        if (TrayOwnerPanel && e.source == TrayOwnerPanel) {
            if (e.data == 1)
                RestoreFromTray();
            else if (e.data == 2)
                PopUpTrayMenu();
        }
        break;
    case K::MenuAction:
        RunMenuAction(e.data);
        break;
    case K::AppTerminate:
        ExitApplication();
        break;
    case K::MouseEnter:
        // The entered gadget takes the keyboard focus, so key presses go to the gadget under the
        // mouse.
        if (!HoverGadget && gui::Gadget::IsGadget(e.source)) {
            HoverGadget = e.source;
            const_cast<gui::Gadget*>(static_cast<const gui::Gadget*>(e.source))->SetFocus();
        }
        break;
    case K::MouseLeave:
        // Once the mouse was in a scroll panel, it keeps the hover for the rest of the run.
        if (HoverGadget && !IsScrollPanel(HoverGadget))
            HoverGadget = nullptr;
        break;
    default:
        break;
    }
}

void DispatchBySource(const gui::Event& e)
{
    if (!gui::Gadget::IsGadget(e.source))
        return;  // timers, menu items and the like have no handler
    const auto* gadget = static_cast<const gui::Gadget*>(e.source);
    if (GadgetHandler handler = HandlerForGadget(gadget->Name()))
        handler(e);
}

}  // namespace

void UpdateSoundSystems()
{
    UpdateAudioSystem();
    if (RecordingActive == 1)
        UpdateRecorderSystem();
}

// The order is fixed: kind, then source, then the sound update, then the visualiser's needs. The
// last two therefore see what both handlers changed.
void DispatchEvent(const gui::Event& event)
{
    DispatchByKind(event);
    DispatchBySource(event);
    UpdateSoundSystems();
    UpdateVisualiserNeeds();
}

void RunEventLoop()
{
    for (;;)
        DispatchEvent(gui::WaitEvent());
}
