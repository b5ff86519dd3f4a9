#pragma once
// The page panels of the main window; one shows at a time (ShowPage).
#include "platform/gui/panel.h"

// Page numbers for ShowPage.
inline constexpr int PageStationList = 0;
inline constexpr int PagePlayer = 1;
inline constexpr int PageOptions = 2;
inline constexpr int PageUpdate = 3;
inline constexpr int PageAbout = 4;
inline constexpr int PageCredits = 5;
inline constexpr int PageEditor = 6;
inline constexpr int PageConnecting = 7;
inline constexpr int PageProxy = 8;

extern gui::Panel* StationListPage;  // page 0
extern gui::Panel* PlayerPage;       // pages 1 and 7
extern gui::Panel* OptionsPage;      // page 2
extern gui::Panel* UpdatePage;       // page 3
extern gui::Panel* AboutPage;        // page 4
extern gui::Panel* CreditsPage;      // page 5
extern gui::Panel* EditorPage;       // page 6
extern gui::Panel* ProxyPage;        // page 8
