#include "shell/options_page.h"

// The options' actions land with their own change.
void HandleOptionsEvent(const gui::Event&) {}
