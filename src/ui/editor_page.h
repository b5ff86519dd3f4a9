/*
 * Declares the station editor page's gadgets as global pointers, defined null in the page's source
 * file and set by the window build. The header includes every gadget class these pointers use, so
 * files that include it need no other gui header for them.
 */
#pragma once
// The station editor page's gadgets.
#include "platform/gui/combo_box.h"
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/panel.h"
#include "platform/gui/scroll_panel.h"
#include "platform/gui/text_field.h"

extern gui::Panel* EditorHeader;
extern gui::Label* EditorTitleLabel;
extern gui::ScrollPanel* EditorScrollPanel;
extern gui::Panel* EditorClient;
extern gui::Panel* EditorNameClearIcon;
extern gui::TextField* EditorNameField;
extern gui::Panel* EditorHomepageClearIcon;
extern gui::TextField* EditorHomepageField;
extern gui::Panel* EditorFileNameClearIcon;
extern gui::TextField* EditorFileNameField;
extern gui::Panel* EditorUrlRemoveIcon;
extern gui::ComboBox* EditorUrlCombo;
extern gui::Panel* EditorUrlAddIcon;
extern gui::TextField* EditorNewUrlField;
extern gui::ComboBox* EditorGenreCombo;
extern gui::Panel* EditorLogoSelectIcon;
extern gui::ComboBox* EditorLogoCombo;
extern gui::Panel* EditorLogoPreview;
extern gui::TextField* EditorSpareField;
extern gui::ImageButton* EditorSaveButton;
extern gui::ImageButton* EditorCancelButton;
