#include "shell/about_page_events.h"

#include "platform/gui/event_queue.h"
#include "shell/page_switch.h"
#include "ui/pages.h"
#include "ui/station_list_page.h"

// The about button opens the about page (with the station-server update on it); the
// version check and the page's other actions land with their own change.
void HandleAboutEvent(const gui::Event& event)
{
    if (event.source == AboutButton && event.kind == gui::EventKind::GadgetAction)
        ShowPage(PageAbout);
}
