#include "platform/desktop/popup_key_filter.h"

#include "platform/desktop/global_hotkeys.h"

#include <QApplication>
#include <QKeyEvent>

namespace desktop {
namespace {

class PopupKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !QApplication::activePopupWidget())
            return QObject::eventFilter(watched, event);
        // On X11 these are the event's own keycode and state.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!ActOnPopupKeyPress(uint8_t(key->nativeScanCode()), uint16_t(key->nativeModifiers())))
            return false;
        key->accept();  // consumed: no parent gets it, and the filter sees it once
        return true;
    }
};

}  // namespace

void InstallPopupKeyFilter()
{
    static PopupKeyFilter* filter = nullptr;
    if (filter || !qobject_cast<QApplication*>(QCoreApplication::instance())
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    filter = new PopupKeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace desktop
