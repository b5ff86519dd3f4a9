#pragma once
// What the station library and the subsystems above it (audio engine, visualiser) ask of
// the program shell and of playback, which lie above them. The shell hands its calls in
// at start-up (SetShellRequests); until then, and for any call it leaves empty, a
// harmless default answers: pages, dots, the window and the tray do nothing and give 0,
// PlayStation plays nothing, and the exit request ends the process at once.
//
// Call them as Shell().showPage(1). Everything here runs on the GUI thread.
#include <QString>

struct ShellRequests {
    // Shows page 0..8 (the page numbers of ui/pages.h). Always 0.
    int (*showPage)(int page) = nullptr;
    // hide = 1 hides the four connection dots and the connect-cancel button.
    int (*showConnectDots)(int hide) = nullptr;
    // Grows a window exactly 154 high to 278 x 231.
    int (*expandMainWindow)() = nullptr;
    // The program's one orderly end (settings saved, index written); does not return.
    void (*exitApplication)() = nullptr;
    // Plays stations/<file>: server 0 tries its URLs in order, n >= 1 URL n only.
    int (*playStation)(const QString& file, int server) = nullptr;
    // The selected row's station file when file is empty, else file; remembered as current.
    QString (*pickStationFile)(const QString& file) = nullptr;
    // 1 while the notification-area icon is shown, else 0.
    int (*trayIconShown)() = nullptr;
    // The tip and the balloon (flags: TrayBalloonUserIcon), and sending them again.
    int (*setTrayTip)(const QString& tip) = nullptr;
    int (*setTrayBalloon)(const QString& text, const QString& title, int flags) = nullptr;
    int (*updateTrayIcon)() = nullptr;
    // The song history's search menu: rebuilt when the chosen engines changed, popped
    // up at a global position.
    void (*rebuildSearchMenu)(const QString& codes) = nullptr;
    void (*popUpSearchMenu)(int globalX, int globalY) = nullptr;
    // Puts the text on the clipboard: 1 done, 0 when there is no clipboard.
    int (*setClipboardText)(const QString& text) = nullptr;
};

// The balloon flag that shows the program's own icon.
constexpr int TrayBalloonUserIcon = 4;

// Empty members take their defaults.
void SetShellRequests(const ShellRequests& requests);
// Never holds an empty member.
const ShellRequests& Shell();
