#pragma once
// The notification-area icon.
#include <QString>
namespace gui { class Gadget; }

extern int TrayIconShown;
void AddTrayIcon(gui::Gadget* owner, const QString& tip);
void RemoveTrayIcon();
// Forgets the balloon of an earlier song, so the next AddTrayIcon starts afresh.
void DropTrayIconData();
// "Velmora" when no station name is known or balloon tips are off, else the station name.
QString TrayTipText();
