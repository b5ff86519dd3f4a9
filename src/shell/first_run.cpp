#include "shell/first_run.h"

#include "audio/playback.h"
#include "library/server_update.h"
#include "settings/settings.h"
#include "settings/time_text.h"
#include "shell/page_switch.h"
#include "shell/tray_record.h"
#include "ui/main_window.h"
#include "ui/pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void FirstRunCheck(bool editorStarted)
{
    if (QFileInfo::exists("stations"))
        return;
    // The download shows the update page; the file of the command line must not be lost
    // behind the station list afterwards.
    const bool editorShown = editorStarted && !EditorPage->IsHidden();
    const QString month = FormatNow("%Y/%m");
    if (SettingsLastUpdateCheck != month) {
        AutoDownloadActive = 1;
        QDir().mkdir("stations");
        ShowPage(PageUpdate);
        QFile::remove("vlm.dat");
        UpdateStationsFromServer();
        SettingsLastUpdateCheck = FormatNow("%Y/%m");
        AutoDownloadActive = 0;
    }
    if (editorShown)
        ShowPage(PageEditor);
    else
        ShowPage(HaveStreamSound() ? PagePlayer : PageStationList);
    if (SettingsStartMinimized == 1) {
        MainWindow->Show(false);
        AddTrayIcon(TrayOwnerPanel, TrayTipText());
    }
}
