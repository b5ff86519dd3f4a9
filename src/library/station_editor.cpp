#include "library/station_editor.h"

// The station editor lands with its own change; opening a file does nothing until then.
void OpenEditorFile(const QString&) {}

void HandleStationEditorEvent(const gui::Event&) {}
