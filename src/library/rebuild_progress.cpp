/*
 * The constructor saves the status text and shows the wait text. With a window and player page it
 * also hides the connect dots and the meters and places the bar. SetFraction moves the bar and
 * lets pending messages run. Finish undoes these steps under the same conditions. The bar is
 * created once and re-placed at each rebuild.
 */
#include "library/rebuild_progress.h"

#include "library/current_station.h"
#include "library/shell_requests.h"
#include "platform/draw/canvas.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/progress_bar.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/player_page.h"

namespace {

constexpr int BarLeft = 2;
constexpr int BarBottomGap = 24;
constexpr int BarSideGaps = 4;
constexpr int BarHeight = 16;
constexpr int PleaseWaitText = 1;  // L1
constexpr int HideDots = 1;
constexpr int ShowDots = 0;

// Made at the first rebuild and kept, hidden, for later ones.
gui::ProgressBar* RebuildBar = nullptr;

void PlaceBar()
{
    const QSize client = MainWindow->ClientSize();
    // A client area of 400x300 gives the rectangle (2, 276, 396, 16).
    const QRect rect(BarLeft, client.height() - BarBottomGap, client.width() - BarSideGaps, BarHeight);
    if (!RebuildBar)
        RebuildBar = new gui::ProgressBar(PlayerPage, QStringLiteral("RebuildProgressBar"), rect);
    else
        RebuildBar->SetRect(rect);
    RebuildBar->SetLocks(true, true, true, false);
    // Reset so that a later rebuild does not start from the last fraction.
    RebuildBar->SetFraction(0);
    RebuildBar->Show(true);
}

}  // namespace

RebuildProgress::RebuildProgress()
{
    if (StatusLabel) {
        statusBefore = StatusLabel->Text();
        StatusLabel->SetText(Txt(StatusTexts, PleaseWaitText) + QStringLiteral("... "));
    }
    // Without the window only the status text changes; Finish mirrors this check.
    if (!MainWindow || !PlayerPage)
        return;
    Shell().showConnectDots(HideDots);
    if (MeterPanel)
        MeterPanel->Show(false);
    PlaceBar();
}

void RebuildProgress::SetFraction(double fraction)
{
    // A bar that is hidden or was never made gets no update and no message processing.
    if (!RebuildBar || RebuildBar->IsHidden())
        return;
    RebuildBar->SetFraction(fraction);
    // The rebuild holds the GUI thread: let Qt paint the bar's new state.
    gui::ProcessPendingSystemMessages();
}

void RebuildProgress::Finish()
{
    if (StatusLabel)
        StatusLabel->SetText(statusBefore);
    if (!MainWindow || !PlayerPage)
        return;
    if (RebuildBar)
        RebuildBar->Show(false);
    Shell().showConnectDots(ShowDots);
    if (MeterPanel)
        MeterPanel->Show(true);
}

void ShowWindowForRebuild()
{
    // Starting minimised leaves the window hidden through the rebuild.
    if (SettingsStartMinimized == 1 || !MainWindow || !PlayerPage)
        return;
    PlayerPage->Show(true);
    MainWindow->Show(true);
    if (SpectrumCanvas) {
        draw::Canvas& canvas = SpectrumCanvas->Surface();
        canvas.SetColour(255, 255, 255);
        canvas.SetBlend(draw::Blend::Solid);
        if (!StationLogoImage.isNull())
            canvas.DrawPicture(StationLogoImage, 0, 0);
        canvas.Present();
    }
    MainWindow->Redraw();
}
