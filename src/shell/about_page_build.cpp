// The about page (header with title, copyright, build and three icons; two lines of
// about text) and the frame of the credits page, whose rows come on its first showing.
#include "shell/window_build.h"

#include "platform/gui/label.h"
#include "platform/gui/scroll_panel.h"
#include "settings/gadget_texts.h"
#include "ui/about_page.h"
#include "ui/pages.h"

namespace {

// These are the lock sets used on this page: header labels take LeftTop, icons take RightTop and
// the about lines take Stretching.
constexpr Locks LeftTop{1, 0, 1, 0};
constexpr Locks RightTop{0, 1, 1, 0};
constexpr Locks Stretching{1, 1, 1, 0};
// The same white is used for both the credits scroll panel and its client.
const QColor CreditsWhite(255, 255, 255);

// Header labels are left-aligned and locked LeftTop, and they are bold only when asked, as for the
// title.
gui::Label* HeaderLabel(const QString& name, const QRect& rect, const QString& text, bool bold = false)
{
    auto* label = Locked(new gui::Label(AboutHeader, name, rect, gui::Align::Left, bold), LeftTop);
    label->SetText(text);
    return label;
}

// An about line is centred, 272 wide at x 2 and 16 high, and locked Stretching.
gui::Label* AboutLine(const QString& name, int y, const QString& text)
{
    auto* label = Locked(new gui::Label(AboutPage, name, QRect(2, y, 272, 16), gui::Align::Centre), Stretching);
    label->SetText(text);
    return label;
}

}  // namespace

void BuildAboutPage()
{
    AboutPage = MakePage("AboutPage", false);
    AboutPage->Show(false);
    AboutHeader = MakeHeader(AboutPage, "AboutHeader", 76);
    AboutHeader->SetMouseReport(gui::MouseReport::Buttons);
    AboutTitleLabel = HeaderLabel("AboutTitleLabel", QRect(2, 3, 160, 16), " Velmora ", true);
    AboutCopyrightLabel
        = HeaderLabel("AboutCopyrightLabel", QRect(2, 19, 160, 16), QString::fromUtf8(" © 2023 Brightmoss "));
    // This is the same build text as BuildText, written here directly with a blank at each end.
    AboutBuildLabel = HeaderLabel("AboutBuildLabel", QRect(2, 56, 222, 16), " #230701 (Quellmark) ");
    // The icons sit at the header's right end: the logo is at x 238 near the top, and the credits
    // and social icons are on the lower row at x 226 and 250.
    AboutLogoIcon = MakeIcon(AboutHeader, "AboutLogoIcon", QRect(238, 4, 32, 32), RightTop, GadgetText(&AboutLogoIcon));
    AboutCreditsIcon
        = MakeIcon(AboutHeader, "AboutCreditsIcon", QRect(226, 50, 20, 20), RightTop, GadgetText(&AboutCreditsIcon));
    AboutSocialIcon
        = MakeIcon(AboutHeader, "AboutSocialIcon", QRect(250, 50, 20, 20), RightTop, GadgetText(&AboutSocialIcon));
    // The two about lines sit just under the 76-high header, at y 83 and 99.
    AboutFreewareLabel = AboutLine("AboutFreewareLabel", 83, GadgetText(&AboutFreewareLabel));
    AboutRiskLabel = AboutLine("AboutRiskLabel", 99, GadgetText(&AboutRiskLabel));
}

void BuildCreditsPageFrame()
{
    // The 60 label slots start empty; the rows are made on the first showing.
    for (gui::Label*& slot : CreditsLabels)
        slot = nullptr;
    CreditsPage = MakePage("CreditsPage", true);
    CreditsPage->Show(false);
    // The scroll panel covers the whole 278 by 122 page and shows its bars only when they are
    // needed.
    CreditsScrollPanel = Locked(new gui::ScrollPanel(CreditsPage, "CreditsScrollPanel", QRect(0, 0, 278, 122),
                                                     "CreditsClient", gui::ScrollBars::AsNeeded),
                                AllLocks);
    CreditsScrollPanel->SetBackgroundColour(CreditsWhite);
    // AddCreditsRow puts every credits row into this client, so it must be set here before
    // BuildCreditsPage runs.
    CreditsClient = CreditsScrollPanel->Client();
    CreditsClient->SetBackgroundColour(CreditsWhite);
    CreditsClient->SetMouseReport(gui::MouseReport::Buttons);
}
