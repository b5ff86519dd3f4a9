/*
 * Builds the shared main window for the shell tests, recording every gadget's hidden flag from
 * inside the build, before anything else changes them. Before each test UseBuiltWindow resets the
 * window's shape and page and drains pending messages and queued events, so no test sees what an
 * earlier one left queued. DispatchToHandler sends a made-up event straight to the handler
 * registered under the gadget's name.
 */
#include "window_fixture.h"

#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/event_dispatch.h"
#include "shell/page_switch.h"
#include "support/window/built_window.h"
#include "ui/main_window.h"

#include <QHash>
#include <gtest/gtest.h>

namespace {

// Gadget name to hidden flag; a repeated name keeps the flag of the last gadget visited.
QHash<QString, bool> hiddenAfterBuild;

// Walks the gadget tree depth-first from the given root.
void NoteHiddenStates(const gui::Gadget* gadget)
{
    hiddenAfterBuild.insert(gadget->Name(), gadget->IsHidden());
    for (const gui::Gadget* child : gadget->Children())
        NoteHiddenStates(child);
}

}  // namespace

bool HiddenAfterBuild(const QString& gadgetName)
{
    // Names never recorded read as not hidden.
    return hiddenAfterBuild.value(gadgetName, false);
}

void UseBuiltWindow()
{
    // The snapshot runs in the build callback, before the page switch below changes visibility.
    BuildMainWindowOnce([] { NoteHiddenStates(MainWindow); });
    SetWindowShape(QRect(100, 300, MainWindowWidth, MainWindowHeight));
    ShowPage(PageStationList);
    gui::ProcessPendingSystemMessages();
    // Events posted during the reset are dropped so that a test starts with an empty queue.
    gui::ClearEventQueue();
}

void SetWindowShape(const QRect& shape)
{
    MainWindow->SetClientGeometry(shape);
    gui::ProcessPendingSystemMessages();
}

void DispatchToHandler(gui::EventKind kind, const gui::Gadget* source, int data)
{
    gui::Event e;
    e.kind = kind;
    e.source = source;
    e.data = data;
    // A missing handler records a failure without ending the test.
    if (GadgetHandler handler = HandlerForGadget(source->Name()))
        handler(e);
    else
        ADD_FAILURE() << "no handler for " << source->Name().toStdString();
}
