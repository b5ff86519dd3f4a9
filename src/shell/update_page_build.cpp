// The station-server update page: a white header, the status line with its detail,
// the progress bar and, made last and lying over them, the tree of stations.
#include "shell/window_build.h"

#include "platform/gui/label.h"
#include "platform/gui/progress_bar.h"
#include "platform/gui/tree_view.h"
#include "settings/gadget_texts.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/update_page.h"

namespace {
constexpr Locks LeftTop{1, 0, 1, 0};
constexpr int ProgressBarMargin = 6;
}  // namespace

void BuildUpdatePage()
{
    UpdatePage = MakePage("UpdatePage", false);
    UpdatePage->SetMouseReport(gui::MouseReport::Buttons);
    UpdatePage->Show(false);
    UpdateHeader = MakeHeader(UpdatePage, "UpdateHeader", 22);
    UpdateTitleLabel = Locked(
        new gui::Label(UpdateHeader, "UpdateTitleLabel", QRect(2, 3, 192, 16), gui::Align::Left, true), LeftTop);
    UpdateTitleLabel->SetText(GadgetText(&UpdateTitleLabel));
    UpdateStatusLabel = Locked(new gui::Label(UpdatePage, "UpdateStatusLabel", QRect(2, 25, 202, 16)), LeftTop);
    UpdateDetailLabel
        = Locked(new gui::Label(UpdatePage, "UpdateDetailLabel", QRect(204, 25, 70, 16), gui::Align::Right), LeftTop);
    const int barWidth = MainWindow->Rect().width() - ProgressBarMargin;
    UpdateProgressBar
        = Locked(new gui::ProgressBar(UpdatePage, "UpdateProgressBar", QRect(2, 41, barWidth, 16)), Locks{1, 1, 1, 0});
    UpdateTreeView = Locked(new gui::TreeView(UpdatePage, "UpdateTreeView", QRect(-1, 24, 282, 98)), AllLocks);
}
