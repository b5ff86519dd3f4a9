#pragma once
// The whole main window, built once per test process as start-up builds it (the
// built-in files registered, English texts loaded, the start-up settings).
#include "platform/gui/event_queue.h"

#include <QRect>
#include <QString>

// Builds the window on the first call; every call puts it back to 278 x 154 at
// (100, 300), shown, with the station-list page up.
void UseBuiltWindow();
// Whether the named gadget was hidden right after the build (whatever ran since).
bool HiddenAfterBuild(const QString& gadgetName);
void SetWindowShape(const QRect& shape);

namespace gui {
class Gadget;
}
// Hands an event, as a user's action posts it, to the handler of its gadget, as the
// event loop's dispatch by source does.
void DispatchToHandler(gui::EventKind kind, const gui::Gadget* source, int data = 0);
