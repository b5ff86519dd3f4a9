/*
 * Declares the station-server update page's gadget pointers: labels, a progress bar, a tree view
 * and a back button, all defined null in update_page.cpp.
 */
#pragma once
// The station-server update page's gadgets.
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/panel.h"
#include "platform/gui/progress_bar.h"
#include "platform/gui/tree_view.h"

extern gui::Panel* UpdateHeader;
extern gui::Label* UpdateTitleLabel;
extern gui::Label* UpdateStatusLabel;
extern gui::Label* UpdateDetailLabel;
extern gui::ProgressBar* UpdateProgressBar;
extern gui::TreeView* UpdateTreeView;
extern gui::ImageButton* UpdateBackButton;
