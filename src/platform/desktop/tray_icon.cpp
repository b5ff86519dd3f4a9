#include "platform/desktop/tray_icon.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace desktop {
namespace {

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
// How long a balloon stays (the notification server may keep it shorter or longer).
constexpr int BalloonMs = 10000;

// Where it is shown: in the notification area, or as the minimised window standing in.
enum class Place { Nowhere, Tray, TaskBar };

class SystemTrayIcon final : public QObject, public ITrayIcon {
public:
    SystemTrayIcon(const QImage& picture, QWidget* shownFor)
        : ownIcon(QPixmap::fromImage(picture))
        , window(shownFor ? shownFor->window() : nullptr)
    {
        tray.setIcon(ownIcon);
        connect(&tray, &QSystemTrayIcon::activated, this, &SystemTrayIcon::Activated);
        if (window)
            window->installEventFilter(this);
    }

    ~SystemTrayIcon() override
    {
        if (window)
            window->removeEventFilter(this);
    }

    void Show() override
    {
        if (place == Place::Tray || (place == Place::Nowhere && QSystemTrayIcon::isSystemTrayAvailable())) {
            place = Place::Tray;
            tray.show();
        } else if (window) {
            place = Place::TaskBar;
            ShowWindowMinimised();
        }
    }

    void Hide() override
    {
        tray.hide();
        place = Place::Nowhere;
    }

    void SetTip(const QString& tip) override { tray.setToolTip(PlainTrayTip(tip)); }

    void ShowBalloon(const QString& title, const QString& text, bool withOwnIcon) override
    {
        if (place != Place::Tray)
            return;
        if (withOwnIcon)
            tray.showMessage(title, PlainBalloonText(text), ownIcon, BalloonMs);
        else
            tray.showMessage(title, PlainBalloonText(text), QSystemTrayIcon::NoIcon, BalloonMs);
    }

    void SetClickHandler(std::function<void(int)> handler) override { clicked = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window restored from the task bar while it stands in for the icon.
        if (watched == window && place == Place::TaskBar && event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if ((change->oldState() & Qt::WindowMinimized) && !window->isMinimized())
                Click(LeftButton);
        }
        return false;
    }

private:
    void ShowWindowMinimised()
    {
        // A window the user minimised keeps that state while hidden: showing it again
        // maps it minimised without a new state change (which would hide it once more).
        if (window->isMinimized())
            window->show();
        else
            window->showMinimized();
    }

    void Activated(QSystemTrayIcon::ActivationReason reason)
    {
        if (reason == QSystemTrayIcon::Trigger)
            Click(LeftButton);
        else if (reason == QSystemTrayIcon::Context)
            Click(RightButton);
    }

    void Click(int button)
    {
        if (clicked)
            clicked(button);
    }

    QIcon ownIcon;
    QPointer<QWidget> window;
    QSystemTrayIcon tray;
    Place place = Place::Nowhere;
    std::function<void(int)> clicked;
};

}  // namespace

std::unique_ptr<ITrayIcon> MakeSystemTrayIcon(const QImage& icon, QWidget* window)
{
    return std::make_unique<SystemTrayIcon>(icon, window);
}

QString PlainTrayTip(const QString& tip)
{
    // A tray host that shows Qt's own tooltip renders markup-looking text as rich text.
    if (!Qt::mightBeRichText(tip))
        return tip;
    return QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() + QStringLiteral("</p>");
}

QString PlainBalloonText(const QString& text)
{
    // Notification servers read the body as markup.
    return text.toHtmlEscaped();
}

}  // namespace desktop
