/*
 * Declares the station-list page's gadget pointers, defined null in station_list_page.cpp.
 */
#pragma once
// The station-list page's gadgets.
#include "platform/gui/combo_box.h"
#include "platform/gui/image_button.h"
#include "platform/gui/list_box.h"

extern gui::ListBox* StationListBox;
extern gui::ComboBox* GenreFilterCombo;
extern gui::ImageButton* NowPlayingButton;
extern gui::ImageButton* ListModeButton;
extern gui::ImageButton* OptionsButton;
extern gui::ImageButton* AboutButton;
