#include "shell/about_page_events.h"

#include "platform/desktop/open_url.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "settings/url_text.h"
#include "shell/about_config.h"
#include "shell/page_switch.h"
#include "shell/version_check.h"
#include "shell/wheel_scroll.h"
#include "ui/about_page.h"
#include "ui/main_window.h"
#include "ui/station_list_page.h"

namespace {

// A web address only: a link from a file or the settings never runs a local program
// or opens a local file.
void OpenWebLink(const QString& link)
{
    if (link.startsWith(QStringLiteral("http://")) || link.startsWith(QStringLiteral("https://")))
        desktop::OpenUrl(EscapeUrlSpaces(link));
}

void AboutButtonPressed()
{
    ShowPage(PageAbout);
    MainWindow->RedrawNow();  // the version check's download may hold the GUI thread
    RunVersionCheck();
}

void IconPressed(const void* s)
{
    if (s == AboutLogoIcon) {
        OpenWebLink(SettingsHomepageUrl);
    } else if (s == AboutCreditsIcon) {
        CreditsScrollPanel->ScrollTo(0, 0);
        ShowPage(PageCredits);
    } else if (s == AboutSocialIcon) {
        OpenWebLink(SocialPageUrl.toString());
    }
}

void ButtonPressed(const void* s)
{
    if (s == AboutButton)
        AboutButtonPressed();
    else if (s == NewVersionButton)
        OpenWebLink(NewVersionUrl);
    else if (s == CreditsBackButton)
        ShowPage(PageAbout);
}

}  // namespace

void HandleAboutEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    if (e.kind == K::GadgetAction)
        ButtonPressed(e.source);
    else if (e.kind == K::MouseDown)
        IconPressed(e.source);
    else if (e.kind == K::MouseWheel && e.source == CreditsScrollPanel)
        ScrollPanelByWheel(CreditsScrollPanel, e.data);
}
