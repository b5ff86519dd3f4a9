#pragma once
// Qt reads the font configuration (fontconfig's XML files and its caches) the first time
// a gadget measures text, early in the window's build. Reading it on a worker thread
// while the application object is made takes most of that off the start-up's path;
// fontconfig keeps one configuration for the process, whichever thread loads it.
namespace gui {

void StartFontConfigurationInBackground();

}  // namespace gui
