/*
 * Declares the options page's gadgets as global pointers made by the window build. Most settings
 * appear as a gadget with a label beside it. The web search reads LanguageCombo, which may still
 * be null when it does. It also fills, reads and reacts to SearchEngineList and ChosenEngineList,
 * whose row texts supply the three-character search codes.
 */
#pragma once
// The options page's gadgets.
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"
#include "platform/gui/scroll_panel.h"

extern gui::ScrollPanel* OptionsScrollPanel;
extern gui::Panel* OptionsClient;
// May be null; the web search checks it before reading the language.
extern gui::ComboBox* LanguageCombo;
extern gui::Label* LanguageLabel;
extern gui::ComboBox* SkinCombo;
extern gui::Label* SkinLabel;
extern gui::ComboBox* BufferSizeCombo;
extern gui::Label* BufferSizeLabel;
extern gui::Panel* RecordingsOpenIcon;
extern gui::Label* RecordingsLabel;
extern gui::ComboBox* EncoderFormatCombo;
extern gui::Label* EncoderFormatLabel;
extern gui::ComboBox* EncoderQualityCombo;
extern gui::Label* EncoderQualityLabel;
extern gui::Panel* RecordingsFolderIcon;
extern gui::Label* RecordingsFolderLabel;
extern gui::CheckBox* SpectrumCheckBox;
extern gui::Label* SpectrumLabel;
extern gui::ComboBox* SpectrumStyleCombo;
extern gui::CheckBox* AutoUpdateCheckBox;
extern gui::Label* AutoUpdateLabel;
extern gui::ComboBox* UpdateModeCombo;
extern gui::CheckBox* ColoursCheckBox;
extern gui::Panel* TextColourSwatch;
extern gui::Panel* WindowColourSwatch;
extern gui::Panel* ProxyOptionIcon;
extern gui::Label* ProxyOptionLabel;
extern gui::CheckBox* QuickstartCheckBox;
extern gui::Label* QuickstartLabel;
extern gui::CheckBox* TipsDisabledCheckBox;
extern gui::Label* TipsDisabledLabel;
extern gui::CheckBox* HotkeysDisabledCheckBox;
extern gui::Label* HotkeysDisabledLabel;
extern gui::CheckBox* AlwaysOnTopCheckBox;
extern gui::Label* AlwaysOnTopLabel;
extern gui::CheckBox* StartMinimizedCheckBox;
extern gui::Label* StartMinimizedLabel;
extern gui::CheckBox* SingleInstanceCheckBox;
extern gui::Label* SingleInstanceLabel;
extern gui::CheckBox* SavePositionCheckBox;
extern gui::Label* SavePositionLabel;
extern gui::CheckBox* SaveLastStationCheckBox;
extern gui::Label* SaveLastStationLabel;
extern gui::Panel* SearchIcon;
extern gui::Label* SearchLabel;
// Holds every engine on offer; picking a row copies it into ChosenEngineList unless a row with the
// same text is already there.
extern gui::ListBox* SearchEngineList;
// Its rows, in order, make the stored search codes and the search menu; picking a row removes it.
extern gui::ListBox* ChosenEngineList;
extern gui::ImageButton* NewStationButton;
extern gui::ImageButton* OptionsBackButton;
