#include "shell/options_page_events.h"

// The options' actions land with their own change.
void HandleOptionsEvent(const gui::Event&) {}
