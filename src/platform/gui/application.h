#pragma once
// The GUI toolkit's run-wide state: the Qt application, its title, and the ways the
// system asks the program to end (SIGTERM, SIGINT, SIGHUP, the session's end), which
// arrive as application-terminate events in the program's queue.
#include <QString>

namespace gui {

// Creates the QApplication once; later calls do nothing.
void InitGui(int& argc, char** argv);

// The caption of every message box.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// The source of application-terminate events.
const void* ApplicationSource();

}  // namespace gui
