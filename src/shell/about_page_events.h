#pragma once
// The about and credits pages and the version check.
namespace gui {
struct Event;
}

// CreditsScrollPanel, AboutButton, NewVersionButton, CreditsBackButton, AboutLogoIcon,
// AboutCreditsIcon, AboutSocialIcon.
void HandleAboutEvent(const gui::Event& event);
