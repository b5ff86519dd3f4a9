// Switching pages, the player's controls and connection dots, the taller window
// shape, always-on-top, and the buttons whose only job is to switch pages.
#include "shell/page_switch.h"

#include "audio/playback.h"
#include "audio/recording.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/scroll_panel.h"
#include "settings/settings.h"
#include "shell/credits_page.h"
#include "shell/search_links.h"
#include "shell/tray_record.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "ui/station_list_page.h"

// Each is 0 until the page's first showing loads its pictures, then 1, so each load happens once.
int AboutPicturesLoaded = 0;
int OptionsPicturesLoaded = 0;
int EditorPicturesLoaded = 0;

namespace {

// Shows one page panel and hides the other seven. PlayerPage stands for pages 1 and 7.
void ShowOnly(gui::Panel* shown)
{
    for (gui::Panel* page :
         {PlayerPage, StationListPage, OptionsPage, ProxyPage, AboutPage, CreditsPage, UpdatePage, EditorPage})
        if (page != shown)
            page->Show(false);
    shown->Show(true);
}

// The flag guard keeps the search engine rows from being added again on a later showing; each row
// carries an engine's name and its icon cell, in icon-cell order.
void FirstShowingOfOptions()
{
    if (OptionsPicturesLoaded != 0)
        return;
    RecordingsOpenIcon->SetPicture(LoadBuiltInImage("vlm_recordings.png"), gui::PictureMode::Fit);
    RecordingsFolderIcon->SetPicture(LoadBuiltInImage("vlm_folder16.png"), gui::PictureMode::Fit);
    ProxyOptionIcon->SetPicture(LoadBuiltInImage("vlm_proxy.png"), gui::PictureMode::Fit);
    std::vector<gui::ListRow> rows;
    for (const SearchEngine* engine : SearchEnginesByIconCell())
        rows.push_back({engine->name.toString(), 0, engine->iconCell, QString(), QString()});
    SearchEngineList->AddRows(std::move(rows));
    OptionsPicturesLoaded = 1;
}

void FirstShowingOfAbout()
{
    if (AboutPicturesLoaded != 0)
        return;
    AboutLogoIcon->SetPicture(LoadBuiltInImage("vlm32.png"), gui::PictureMode::Fit);
    AboutCreditsIcon->SetPicture(LoadBuiltInImage("vlm_credits.png"), gui::PictureMode::Fit);
    AboutSocialIcon->SetPicture(LoadBuiltInImage("fb_ico.png"), gui::PictureMode::Fit);
    AboutPicturesLoaded = 1;
}

void FirstShowingOfEditor()
{
    if (EditorPicturesLoaded != 0)
        return;
    EditorLogoSelectIcon->SetPicture(LoadBuiltInImage("vlm_folder16.png"), gui::PictureMode::Fit);
    EditorUrlAddIcon->SetPicture(LoadBuiltInImage("vlm_add.png"), gui::PictureMode::Fit);
    EditorPicturesLoaded = 1;
}

// Each case prepares its page before ShowOnly and sets focus after it; pages with a scroll panel
// are scrolled to the top first, so they always open at their start.
void SwitchToPage(int page)
{
    switch (page) {
    case PageStationList:
        ShowOnly(StationListPage);
        break;
    case PagePlayer:
        // For the player page the connection dots are hidden (1) and the player's controls shown
        // (0); PageConnecting does the opposite.
        ShowConnectDots(1);
        ShowPlayerButtons(0);
        ShowOnly(PlayerPage);
        // The list lies on the now hidden list page; it keeps the keys for next and previous.
        StationListBox->SetFocus();
        break;
    case PageOptions:
        OptionsScrollPanel->ScrollTo(0, 0);
        FirstShowingOfOptions();
        ShowOnly(OptionsPage);
        OptionsScrollPanel->SetFocus();
        break;
    case PageUpdate:
        ShowOnly(UpdatePage);
        break;
    case PageAbout:
        FirstShowingOfAbout();
        ShowOnly(AboutPage);
        break;
    case PageCredits:
        // The credits are built on every switch to this page, with no first-showing flag.
        BuildCreditsPage();
        CreditsScrollPanel->ScrollTo(0, 0);
        ShowOnly(CreditsPage);
        CreditsScrollPanel->SetFocus();
        break;
    case PageEditor:
        FirstShowingOfEditor();
        EditorScrollPanel->ScrollTo(0, 0);
        ShowOnly(EditorPage);
        EditorScrollPanel->SetFocus();
        break;
    case PageConnecting:
        ShowPlayerButtons(1);
        ShowConnectDots(0);
        // The record log pane is hidden and RecordPaneShown cleared, so the page opens without it
        // while connecting.
        PlayerPanes[RecordLogPane]->Show(false);
        RecordPaneShown = 0;
        ShowOnly(PlayerPage);
        break;
    case PageProxy:
        ShowOnly(ProxyPage);
        break;
    default:
        break;  // no page switch, but the tail below still runs
    }
}

// Selects the first row whose text equals CurrentStationName; when no row matches, the selection
// stays as it was.
void SelectCurrentStationRow()
{
    for (int row = 0; row < StationListBox->RowCount(); ++row) {
        if (StationListBox->RowText(row) == CurrentStationName) {
            StationListBox->Select(row);
            return;
        }
    }
}

}  // namespace

int ShowPage(int page)
{
    SwitchToPage(page);
    if (TrayIconShown == 0) {
        RemoveTrayIcon();
        MainWindow->Restore();
        MainWindow->Show(true);
    }
    return 0;
}

// Only 1 hides; 0, 2 or any other value shows.
int ShowPlayerButtons(int hide)
{
    const bool visible = hide != 1;
    for (gui::Gadget* g :
         std::initializer_list<gui::Gadget*>{ControlStrip, PlayerBackButton, NextButton, StopButton, MuteButton,
                                             PreviousButton, VolumeTrack, RecordButton, PaneToggleButton})
        g->Show(visible);
    // Of the lower panes only the one named by SettingsPaneTab is set: the song history for 0, the
    // server list otherwise. The record log pane is left as it is.
    PlayerPanes[SettingsPaneTab == 0 ? SongHistoryPane : ServerListPane]->Show(visible);
    return 0;
}

int ShowConnectDots(int hide)
{
    const bool visible = hide != 1;
    for (gui::Gadget* g :
         std::initializer_list<gui::Gadget*>{ConnectDot4, ConnectDot3, ConnectDot2, ConnectDot1, ConnectCancelButton})
        g->Show(visible);
    return 0;
}

// Example: a window at y 200 and 154 high becomes y 123 and 231 high, so its bottom stays at 354.
// At y 50 there is no room for 77 px above, so y stays 50 and the window grows downwards. The
// width is reset to 278 either way.
int ExpandMainWindow()
{
    const QRect r = MainWindow->ClientGeometry();
    // Any other height, such as an already expanded or resized window, leaves the window alone.
    if (r.height() != MainWindowHeight)
        return 0;
    // Growing upwards keeps the bottom edge where it was, when there is room above.
    const int y = r.y() > LowerPaneHeight ? r.y() - LowerPaneHeight : r.y();
    MainWindow->SetClientGeometry(QRect(r.x(), y, MainWindowWidth, ExpandedWindowHeight));
    return 0;
}

int SetAlwaysOnTop(int on)
{
    MainWindow->SetStaysOnTop(on == 1);
    return 0;
}

// These wrappers touch one panel each and do not hide the other pages.
void ShowStationListPage()
{
    StationListPage->Show(true);
}

void ShowPlayerPagePanel()
{
    PlayerPage->Show(true);
}

bool IsPlayerPageHidden()
{
    return PlayerPage->IsHidden();
}

void RedrawPlayerPage()
{
    PlayerPage->Redraw();
}

void SetStatusText(const QString& text)
{
    StatusLabel->SetText(text);
}

// Only gadget actions count. The back button selects the playing station's row before the list
// page is shown, so the list returns with it selected, and then the whole window is redrawn.
void HandleNavigationEvent(const gui::Event& event)
{
    if (event.kind != gui::EventKind::GadgetAction)
        return;
    const void* source = event.source;
    if (source == PlayerBackButton) {
        SelectCurrentStationRow();
        ShowPage(PageStationList);
        MainWindow->Redraw();
    } else if (source == OptionsButton) {
        OptionsScrollPanel->ScrollTo(0, 0);
        ShowPage(PageOptions);
    } else if (source == OptionsBackButton || source == AboutBackButton) {
        ShowPage(PageStationList);
    }
}
