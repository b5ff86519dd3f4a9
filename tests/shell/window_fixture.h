#pragma once
// The whole main window, built once per test process as start-up builds it (the
// built-in files registered, English texts loaded, the start-up settings).
#include <QRect>
#include <QString>

// Builds the window on the first call; every call puts it back to 278 x 154 at
// (100, 300), shown, with the station-list page up.
void UseBuiltWindow();
// Whether the named gadget was hidden right after the build (whatever ran since).
bool HiddenAfterBuild(const QString& gadgetName);
void SetWindowShape(const QRect& shape);
