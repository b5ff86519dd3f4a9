/*
 * Builds the tray, station and server-list popup menus and carries out the item picked from any of
 * them. BuildPopupMenus keeps each item in a shared menu-item global and fills the search engine
 * items from the setting. RunMenuAction dispatches on the item's tag: rating and web-search tags
 * by range, the others one by one. The tray's page items bring the window out of the notification
 * area onto that page.
 */
#include "shell/popup_menus.h"

#include "audio/playback.h"
#include "library/station_editor.h"
#include "library/station_index.h"
#include "library/station_list.h"
#include "settings/settings.h"
#include "shell/page_switch.h"
#include "shell/program.h"
#include "shell/tray_record.h"
#include "shell/web_search.h"
#include "ui/main_window.h"
#include "ui/menus.h"
#include "ui/pictures.h"

#include <QFileInfo>

namespace {

// Shows the main window on a page, out of the notification area.
void ShowWindowOnPage(int page)
{
    ShowPage(page);
    RemoveTrayIcon();
    MainWindow->Show(true);
    MainWindow->Redraw();
    MainWindow->Restore();
}

// Station files are looked up under the relative stations/ folder, so "a.vlm" becomes
// "stations/a.vlm". No selected file, or a path that is not a regular file, does nothing; the
// editor page is shown before the file opens.
void OpenSelectedStationInEditor()
{
    const QString file = SelectedStationRowFile();
    if (file.isEmpty())
        return;
    const QString path = QStringLiteral("stations/") + file;
    if (!QFileInfo(path).isFile())
        return;
    ShowPage(PageEditor);
    OpenEditorFile(path);
}

}  // namespace

void BuildPopupMenus()
{
    TrayMenu = new gui::Menu("TrayMenu");
    MuteMenuItem = TrayMenu->AddItem(MenuTagMute, "Mute");
    TrayMenu->AddItem(0, "");
    AboutMenuItem = TrayMenu->AddItem(MenuTagAbout, "About");
    OptionsMenuItem = TrayMenu->AddItem(MenuTagOptions, "Options");
    StationListMenuItem = TrayMenu->AddItem(MenuTagStationList, "Station List");
    TrayMenu->AddItem(0, "");
    ExitMenuItem = TrayMenu->AddItem(MenuTagExit, "Exit VLM");

    StationMenu = new gui::Menu("StationMenu");
    FavouriteMenuItem = StationMenu->AddItem(MenuTagFavourite, "Favourite Station");
    StationMenu->AddItem(0, "");
    // The rating items get their texts from the language; they are empty until then.
    for (int i = 0; i < 5; ++i)
        RatingMenuItems[i] = StationMenu->AddItem(MenuTagRatingFirst + i, "");
    StationMenu->AddItem(0, "");
    DeleteStationMenuItem
        = StationMenu->AddItem(MenuTagDeleteStation, "Delete Station", LoadBuiltInImage("vlm_del.png"));
    EditorMenuItem = StationMenu->AddItem(MenuTagStationEditor, "Station Editor", LoadBuiltInImage("vlm_go_cre.png"));

    ServerListMenu = new gui::Menu("ServerListMenu");
    ReportServerMenuItem
        = ServerListMenu->AddItem(MenuTagReportServer, "Report Update", LoadBuiltInImage("vlm_mail.png"));

    FillSearchEngineList(SettingsSearchEngines);
}

void RunMenuAction(int tag)
{
    // Rating and search tags are tested by range before the single tags, and a rating keeps the
    // station's favourite state.
    if (tag >= MenuTagRatingFirst && tag <= MenuTagRatingLast) {
        SetStationRating(ContextStationFile, uint8_t(tag - 800), DbFavourite);
        return;
    }
    if (tag >= MenuTagSearchFirst && tag <= MenuTagSearchLast) {
        RunWebSearch(tag);
        return;
    }
    switch (tag) {
    case MenuTagAbout:
        ShowWindowOnPage(PageAbout);
        break;
    case MenuTagOptions:
        ShowWindowOnPage(PageOptions);
        break;
    case MenuTagStationList:
        ShowWindowOnPage(PageStationList);
        break;
    case MenuTagExit:
        // ExitApplication ends the process, so the mute case below is not reached.
        ExitApplication();
    case MenuTagMute:
        ToggleMute();
        break;
    case MenuTagFavourite:
        // Favourite 1 becomes 0 and any other value becomes 1, with the rating kept.
        SetStationFavourite(ContextStationFile, DbRating, DbFavourite == 1 ? 0 : 1);
        break;
    case MenuTagDeleteStation:
        DeleteSelectedStation();
        break;
    case MenuTagStationEditor:
        OpenSelectedStationInEditor();
        break;
    case MenuTagReportServer:
        SendProblemReport();
        break;
    default:
        break;
    }
}
