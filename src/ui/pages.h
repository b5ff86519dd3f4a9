#pragma once
// The page panels of the main window; one shows at a time (ShowPage).
#include "platform/gui/panel.h"

extern gui::Panel* StationListPage;  // page 0
extern gui::Panel* PlayerPage;       // pages 1 and 7
extern gui::Panel* OptionsPage;      // page 2
extern gui::Panel* UpdatePage;       // page 3
extern gui::Panel* AboutPage;        // page 4
extern gui::Panel* CreditsPage;      // page 5
extern gui::Panel* EditorPage;       // page 6
extern gui::Panel* ProxyPage;        // page 8
