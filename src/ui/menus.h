#pragma once
// The popup menus of the window and their items, with the tags their choices carry.
#include "platform/gui/menu.h"

constexpr int MenuTagReportServer = 700;
constexpr int MenuTagSearchFirst = 701;
constexpr int MenuTagSearchLast = 718;
constexpr int MenuTagRatingFirst = 801;  // 801..805: rating 1..5
constexpr int MenuTagRatingLast = 805;
constexpr int MenuTagFavourite = 806;
constexpr int MenuTagDeleteStation = 807;
constexpr int MenuTagStationEditor = 809;
constexpr int MenuTagAbout = 900;
constexpr int MenuTagOptions = 901;
constexpr int MenuTagStationList = 902;
constexpr int MenuTagExit = 905;
constexpr int MenuTagMute = 908;

extern gui::Menu* TrayMenu;
extern gui::MenuItem* MuteMenuItem;
extern gui::MenuItem* AboutMenuItem;
extern gui::MenuItem* OptionsMenuItem;
extern gui::MenuItem* StationListMenuItem;
extern gui::MenuItem* ExitMenuItem;

extern gui::Menu* StationMenu;
extern gui::MenuItem* FavouriteMenuItem;
extern gui::MenuItem* RatingMenuItems[5];  // RatingMenuItem1 .. RatingMenuItem5
extern gui::MenuItem* DeleteStationMenuItem;
extern gui::MenuItem* EditorMenuItem;

// The song history's search menu: Null until first built, rebuilt when the chosen
// engines change (the web search owns it).
extern gui::Menu* SearchMenu;
extern gui::MenuItem* SearchMenuTitleItem;

extern gui::Menu* ServerListMenu;
extern gui::MenuItem* ReportServerMenuItem;
