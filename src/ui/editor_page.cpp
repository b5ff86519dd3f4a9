/*
 * Defines the station editor page's gadget pointers, each null until the window build makes its
 * gadget, so reading one earlier gives a null pointer.
 */
#include "ui/editor_page.h"

gui::Panel* EditorHeader = nullptr;
gui::Label* EditorTitleLabel = nullptr;
gui::ScrollPanel* EditorScrollPanel = nullptr;
gui::Panel* EditorClient = nullptr;
gui::Panel* EditorNameClearIcon = nullptr;
gui::TextField* EditorNameField = nullptr;
gui::Panel* EditorHomepageClearIcon = nullptr;
gui::TextField* EditorHomepageField = nullptr;
gui::Panel* EditorFileNameClearIcon = nullptr;
gui::TextField* EditorFileNameField = nullptr;
gui::Panel* EditorUrlRemoveIcon = nullptr;
gui::ComboBox* EditorUrlCombo = nullptr;
gui::Panel* EditorUrlAddIcon = nullptr;
gui::TextField* EditorNewUrlField = nullptr;
gui::ComboBox* EditorGenreCombo = nullptr;
gui::Panel* EditorLogoSelectIcon = nullptr;
gui::ComboBox* EditorLogoCombo = nullptr;
gui::Panel* EditorLogoPreview = nullptr;
gui::TextField* EditorSpareField = nullptr;
gui::ImageButton* EditorSaveButton = nullptr;
gui::ImageButton* EditorCancelButton = nullptr;
