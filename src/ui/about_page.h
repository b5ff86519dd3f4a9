/*
 * Declares the pointers to the gadgets of the about and credits pages, which the window build
 * makes and other code reacts to. The version check also shows or hides NewVersionButton and sets
 * its tooltip.
 */
#pragma once
// The about and credits pages' gadgets.
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/panel.h"
#include "platform/gui/scroll_panel.h"

extern gui::Panel* AboutHeader;
extern gui::Label* AboutTitleLabel;
extern gui::Label* AboutCopyrightLabel;
extern gui::Label* AboutBuildLabel;
extern gui::Panel* AboutLogoIcon;
extern gui::Panel* AboutCreditsIcon;
extern gui::Panel* AboutSocialIcon;
extern gui::Label* AboutFreewareLabel;
extern gui::Label* AboutRiskLabel;
extern gui::ImageButton* DatabaseUpdateButton;
extern gui::ImageButton* NewVersionButton;
extern gui::ImageButton* AboutBackButton;
extern gui::ScrollPanel* CreditsScrollPanel;
extern gui::Panel* CreditsClient;
extern gui::ImageButton* CreditsBackButton;
extern gui::Panel* CreditsLogoPanel;

// The credit rows: label slots filled in order by AddCreditsRow.
inline constexpr int CreditsLabelSlots = 60;
// The array is sized by the constant above, which must be declared before this line.
extern gui::Label* CreditsLabels[CreditsLabelSlots];
