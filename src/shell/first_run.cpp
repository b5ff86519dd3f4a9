#include "shell/first_run.h"

#include "audio/playback.h"
#include "library/server_update.h"
#include "platform/io/atomic_file.h"
#include "settings/settings.h"
#include "settings/time_text.h"
#include "shell/page_switch.h"
#include "shell/tray_record.h"
#include "ui/main_window.h"
#include "ui/pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Stands in the program folder from before "stations" is made until the first-run
// download has ended: a download cut off by a kill or a power cut is taken up again at
// the next start, as though "stations" were still missing.
const QString FirstRunMarker = QStringLiteral("vlm_first_run.txt");

}  // namespace

void FirstRunCheck(bool editorStarted)
{
    if (QFileInfo::exists("stations") && !QFileInfo::exists(FirstRunMarker))
        return;
    // The download shows the update page; the file of the command line must not be lost
    // behind the station list afterwards.
    const bool editorShown = editorStarted && !EditorPage->IsHidden();
    const QString month = FormatNow("%Y/%m");
    if (SettingsLastUpdateCheck != month) {
        AutoDownloadActive = 1;
        // On the disk before the folder: a cut must never leave "stations" without it.
        io::WriteFileAtomically(FirstRunMarker, "The first station download has not ended yet.\n");
        QDir().mkdir("stations");
        ShowPage(PageUpdate);
        QFile::remove("vlm.dat");
        UpdateStationsFromServer();
        // The update put its station files on the disk before it ended.
        io::RemoveDurably(FirstRunMarker);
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
