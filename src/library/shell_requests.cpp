/*
 * Keeps the shell's table of requests and fills every empty member with a default. Callers of
 * Shell() can then call any member without a null check. SetShellRequests replaces the whole table
 * in one step.
 */
#include "library/shell_requests.h"

#include <cstdlib>

namespace {
int NoPage(int)
{
    return 0;
}
int NoDots(int)
{
    return 0;
}
int NoExpand()
{
    return 0;
}
void EndAtOnce()
{
    // The default exit ends the process with status 0 through std::exit, without any of the steps
    // the shell's own exit takes.
    std::exit(0);
}
int NoPlay(const QString&, int)
{
    return 0;
}
// With no shell installed, the given name comes back unchanged, even when it is empty.
QString SameFile(const QString& file)
{
    return file;
}
int NoTray()
{
    return 0;
}
int NoTip(const QString&)
{
    return 0;
}
int NoBalloon(const QString&, const QString&, int)
{
    return 0;
}
void NoSearchMenu(const QString&) { }
void NoPopUp(int, int) { }
int NoClipboard(const QString&)
{
    return 0;
}

// Each null member gets its default and each member already set stays as given. NoTray serves both
// trayIconShown and updateTrayIcon.
ShellRequests WithDefaults(ShellRequests r)
{
    if (!r.showPage)
        r.showPage = NoPage;
    if (!r.showConnectDots)
        r.showConnectDots = NoDots;
    if (!r.expandMainWindow)
        r.expandMainWindow = NoExpand;
    if (!r.exitApplication)
        r.exitApplication = EndAtOnce;
    if (!r.playStation)
        r.playStation = NoPlay;
    if (!r.pickStationFile)
        r.pickStationFile = SameFile;
    if (!r.trayIconShown)
        r.trayIconShown = NoTray;
    if (!r.setTrayTip)
        r.setTrayTip = NoTip;
    if (!r.setTrayBalloon)
        r.setTrayBalloon = NoBalloon;
    if (!r.updateTrayIcon)
        r.updateTrayIcon = NoTray;
    if (!r.rebuildSearchMenu)
        r.rebuildSearchMenu = NoSearchMenu;
    if (!r.popUpSearchMenu)
        r.popUpSearchMenu = NoPopUp;
    if (!r.setClipboardText)
        r.setClipboardText = NoClipboard;
    return r;
}

// Filled with defaults from the start, so Shell() holds no empty member even before
// SetShellRequests is called.
ShellRequests installed = WithDefaults({});
}  // namespace

void SetShellRequests(const ShellRequests& requests)
{
    // A later call replaces every member. One left empty gets its default back, not the call an
    // earlier shell gave.
    installed = WithDefaults(requests);
}

const ShellRequests& Shell()
{
    return installed;
}
