#pragma once
// While one of the program's popups (a menu, a combo box's list) is open, Qt holds the
// keyboard, and the server gives it the presses that the hotkeys' grabs would get.
// This filter on the application passes those presses on to the hotkeys.
namespace desktop {

// Installs the filter once, when Qt itself runs on X11.
void InstallPopupKeyFilter();

}  // namespace desktop
