#include "shell/about_page_events.h"

// The about page's actions and the version check land with their own change.
void HandleAboutEvent(const gui::Event&) {}
