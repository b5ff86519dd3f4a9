#pragma once
// The GUI toolkit's run-wide state: the Qt application, its title, and the ways the
// system asks the program to end (SIGTERM, SIGINT, SIGHUP, the session's end), which
// arrive as application-terminate events in the program's queue.
#include <QString>

namespace gui {

// Creates the QApplication once; later calls do nothing.
void InitGui(int& argc, char** argv);

// One look everywhere: the Fusion style and the program's fixed GUI font (DejaVu Sans
// 8 pt), so that texts fit their gadgets the same on every desktop. InitGui applies it;
// tests that make their own QApplication call it themselves.
void ApplyToolkitLook();
inline constexpr int GuiFontPointSize = 8;

// The caption of every message box.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// The source of application-terminate events.
const void* ApplicationSource();
// Whether a signal or the session's end has asked the program to end: nobody is left to
// answer a message box (requesters.h).
bool SystemAskedToEnd();

}  // namespace gui
