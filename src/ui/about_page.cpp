/*
 * Defines the pointers to the about and credits pages' gadgets, each null until the window build
 * makes its gadget; every slot of CreditsLabels starts null.
 */
#include "ui/about_page.h"

gui::Panel* AboutHeader = nullptr;
gui::Label* AboutTitleLabel = nullptr;
gui::Label* AboutCopyrightLabel = nullptr;
gui::Label* AboutBuildLabel = nullptr;
gui::Panel* AboutLogoIcon = nullptr;
gui::Panel* AboutCreditsIcon = nullptr;
gui::Panel* AboutSocialIcon = nullptr;
gui::Label* AboutFreewareLabel = nullptr;
gui::Label* AboutRiskLabel = nullptr;
gui::ImageButton* DatabaseUpdateButton = nullptr;
gui::ImageButton* NewVersionButton = nullptr;
gui::ImageButton* AboutBackButton = nullptr;
gui::ScrollPanel* CreditsScrollPanel = nullptr;
gui::Panel* CreditsClient = nullptr;
gui::ImageButton* CreditsBackButton = nullptr;
gui::Panel* CreditsLogoPanel = nullptr;
// The empty braces set all CreditsLabelSlots entries to null.
gui::Label* CreditsLabels[CreditsLabelSlots] = {};
