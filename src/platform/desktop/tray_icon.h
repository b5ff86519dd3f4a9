#pragma once
// The program's icon in the desktop's notification area, with a tip, balloon
// notifications and clicks.
//
// Guarantees:
// - Texts are plain: the icon makes them safe for the tray host and the notification
//   server that show them (markup in a song title shows as the characters it is).
// - The window is never unreachable: where the desktop has no notification area,
//   showing the icon shows the window minimised on the task bar instead, and the user
//   restoring it from there counts as a left click on the icon.
// - GUI thread only; the click handler runs while Qt dispatches input.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace desktop {

class ITrayIcon {
public:
    virtual ~ITrayIcon() = default;

    // Puts the icon in the notification area; showing it again changes nothing.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetTip(const QString& tip) = 0;
    // A notification from the icon; withOwnIcon shows the program's icon in it.
    virtual void ShowBalloon(const QString& title, const QString& text, bool withOwnIcon) = 0;
    // Clicks on the icon: button 1 left, 2 right.
    virtual void SetClickHandler(std::function<void(int button)> handler) = 0;
};

// The icon on the desktop's notification area (QSystemTrayIcon). window: any widget of
// the window that stands in for the icon where there is no notification area.
std::unique_ptr<ITrayIcon> MakeSystemTrayIcon(const QImage& icon, QWidget* window);

// How a text goes into a tip or a notification so that none of it reads as markup.
QString PlainTrayTip(const QString& tip);
QString PlainBalloonText(const QString& text);

}  // namespace desktop
