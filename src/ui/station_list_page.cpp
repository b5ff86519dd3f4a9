/*
 * Defines the station-list page's gadget pointers, each starting null.
 */
#include "ui/station_list_page.h"

gui::ListBox* StationListBox = nullptr;
gui::ComboBox* GenreFilterCombo = nullptr;
gui::ImageButton* NowPlayingButton = nullptr;
gui::ImageButton* ListModeButton = nullptr;
gui::ImageButton* OptionsButton = nullptr;
gui::ImageButton* AboutButton = nullptr;
