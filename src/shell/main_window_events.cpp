#include "shell/main_window_events.h"

#include "library/station_editor.h"
#include "platform/gui/event_queue.h"
#include "shell/program.h"
#include "ui/main_window.h"

void HandleMainWindowEvent(const gui::Event& event)
{
    switch (event.kind) {
    case gui::EventKind::WindowSize:
        MainWindow->Redraw();
        break;
    case gui::EventKind::WindowAccept:
        // Any kind of file goes to the editor's importer; it decides what it can read.
        MainWindow->Redraw();
        OpenEditorFile(event.extra);
        break;
    case gui::EventKind::WindowClose:
        ExitApplication();
    default:
        break;
    }
}
