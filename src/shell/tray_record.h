#pragma once
// The notification-area icon: one record holding the tip and the balloon, and the
// requests that hand it to the desktop.
//
// The record is staged the way the desktop's notification area takes it: SetTrayTip
// and SetTrayBalloon only store their texts while the icon is shown (a request to add
// an icon that is already there is refused), and the staged texts reach the desktop
// with the next UpdateTrayIcon or with the next AddTrayIcon after a removal. Every
// request that the desktop accepts while the record holds a balloon text shows that
// balloon again. Clicks on the icon arrive as mouse-down events of the owner gadget
// (data 1 left, 2 right).
#include "library/shell_requests.h"  // TrayBalloonUserIcon
#include "platform/desktop/tray_icon.h"

#include <QString>

#include <memory>

namespace gui {
class Gadget;
}

// The tip and balloon fields, in UTF-16 units including their closing NUL.
constexpr int TrayTipUnits = 128;
constexpr int TrayBalloonTextUnits = 256;
constexpr int TrayBalloonTitleUnits = 64;

// 1 from AddTrayIcon until RemoveTrayIcon, else 0.
extern int TrayIconShown;

// Makes the record when there is none (owner: the gadget whose events the clicks
// become), stores a non-empty tip, adds the icon. Always 0.
int AddTrayIcon(gui::Gadget* owner, const QString& tip);
// Sends the record as it is, when there is one. Always 0.
int UpdateTrayIcon();
// Stores a non-empty tip and sends the record as an add. Always 0.
int SetTrayTip(const QString& tip);
// Stores the balloon's text, title and flags when there is a record. Always 0.
int SetTrayBalloon(const QString& text, const QString& title, int flags);
// Takes the icon away when there is a record; the record and its texts stay. Always 0.
int RemoveTrayIcon();
// Forgets the record, so that the next AddTrayIcon starts with empty texts.
void DropTrayIconData();
// "Velmora" when no station name is known or balloon tips are off, else the station name.
QString TrayTipText();

// The text as a field of n UTF-16 units holds it: its first n - 1 units at most,
// without half of a surrogate pair at the cut.
QString CopyToWideBuffer(const QString& text, int n);

// The desktop icon the requests go to; made from the notification area on first use.
// Tests hand in a fake.
void SetTrayIconBackend(std::unique_ptr<desktop::ITrayIcon> icon);
