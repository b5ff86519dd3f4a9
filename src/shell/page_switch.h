#pragma once
// The main window's page switcher and its helpers, the window's shapes, the taller
// shape, always-on-top, and the buttons whose only job is to switch pages. The window's
// creation and build are in window_build.h.
#include "ui/pages.h"

#include <QString>

namespace gui {
struct Event;
}

// The window's client shapes.
inline constexpr int MainWindowWidth = 278;
inline constexpr int MainWindowHeight = 154;
inline constexpr int LowerPaneHeight = 77;
inline constexpr int ExpandedWindowHeight = MainWindowHeight + LowerPaneHeight;
inline constexpr int MaximumWindowWidth = 600;

// on = 1 keeps MainWindow above other windows, any other value ends that.
int SetAlwaysOnTop(int on);

// Shows page 0..8 and hides the other page panels; any other number switches no
// page. Then, unless the notification-area icon is shown, the window is restored and
// shown. Always 0.
int ShowPage(int page);
// hide = 1 hides the player's controls, any other value shows them.
int ShowPlayerButtons(int hide);
// hide = 1 hides the four connection dots and the connect-cancel button.
int ShowConnectDots(int hide);
// Grows a window exactly 154 high to 278 x 231, keeping its bottom edge where it can.
int ExpandMainWindow();

// Start-up's direct page changes (no ShowPage tail).
void ShowStationListPage();
void ShowPlayerPagePanel();
bool IsPlayerPageHidden();
void RedrawPlayerPage();
void SetStatusText(const QString& text);

// State of the first showings of the about, options and editor pages.
extern int AboutPicturesLoaded;
extern int OptionsPicturesLoaded;
extern int EditorPicturesLoaded;

// PlayerBackButton, OptionsButton, OptionsBackButton, AboutBackButton.
void HandleNavigationEvent(const gui::Event& event);
