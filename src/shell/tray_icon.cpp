#include "shell/tray_icon.h"

#include "audio/playback.h"
#include "settings/settings.h"

// The icon itself lands with the tray change; until then it is only remembered as shown.
int TrayIconShown = 0;

void AddTrayIcon(gui::Gadget*, const QString&)
{
    TrayIconShown = 1;
}

void RemoveTrayIcon()
{
    TrayIconShown = 0;
}

void DropTrayIconData() {}

QString TrayTipText()
{
    if (CurrentStationName.isEmpty() || SettingsTipsDisabled == 1)
        return QStringLiteral("Velmora");
    return CurrentStationName;
}
