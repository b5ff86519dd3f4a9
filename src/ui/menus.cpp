/*
 * Defines the popup menus and their item pointers, all null until made. SearchMenu is the one menu
 * that the web search deletes and makes again whenever the chosen engines change.
 */
#include "ui/menus.h"

gui::Menu* TrayMenu = nullptr;
gui::MenuItem* MuteMenuItem = nullptr;
gui::MenuItem* AboutMenuItem = nullptr;
gui::MenuItem* OptionsMenuItem = nullptr;
gui::MenuItem* StationListMenuItem = nullptr;
gui::MenuItem* ExitMenuItem = nullptr;

gui::Menu* StationMenu = nullptr;
gui::MenuItem* FavouriteMenuItem = nullptr;
// Five slots, one for each rating from 1 to 5.
gui::MenuItem* RatingMenuItems[5] = {};
gui::MenuItem* DeleteStationMenuItem = nullptr;
gui::MenuItem* EditorMenuItem = nullptr;

gui::Menu* SearchMenu = nullptr;
gui::MenuItem* SearchMenuTitleItem = nullptr;

gui::Menu* ServerListMenu = nullptr;
gui::MenuItem* ReportServerMenuItem = nullptr;
