/*
 * Fills one ShellRequests table with the shell's page, window, tray, exit, search-menu and
 * clipboard calls and playback's station calls, then hands it over in a single SetShellRequests
 * call.
 */
#include "shell/shell_requests_install.h"

#include "audio/playback.h"
#include "library/shell_requests.h"
#include "shell/page_switch.h"
#include "shell/program.h"
#include "shell/tray_record.h"
#include "shell/web_search.h"

namespace {

// The table takes a call, so each request reads TrayIconShown as it stands then.
int IsTrayIconShown()
{
    return TrayIconShown;
}

}  // namespace

void InstallShellRequests()
{
    ShellRequests r;
    r.showPage = ShowPage;
    r.showConnectDots = ShowConnectDots;
    r.expandMainWindow = ExpandMainWindow;
    r.exitApplication = ExitApplication;
    r.playStation = PlayStation;
    r.pickStationFile = PickStationFile;
    r.trayIconShown = IsTrayIconShown;
    r.setTrayTip = SetTrayTip;
    r.setTrayBalloon = SetTrayBalloon;
    r.updateTrayIcon = UpdateTrayIcon;
    r.rebuildSearchMenu = RebuildSearchMenu;
    r.popUpSearchMenu = PopUpSearchMenu;
    r.setClipboardText = SetClipboardText;
    SetShellRequests(r);
}
