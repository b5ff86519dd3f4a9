/*
 * Defines the update page's gadget pointers, each starting null.
 */
#include "ui/update_page.h"

gui::Panel* UpdateHeader = nullptr;
gui::Label* UpdateTitleLabel = nullptr;
gui::Label* UpdateStatusLabel = nullptr;
gui::Label* UpdateDetailLabel = nullptr;
gui::ProgressBar* UpdateProgressBar = nullptr;
gui::TreeView* UpdateTreeView = nullptr;
gui::ImageButton* UpdateBackButton = nullptr;
