/*
 * Reads and writes the Qt clipboard, checking first that the running application is a
 * QGuiApplication; without one, a copy returns false and a read returns empty text.
 */
#include "platform/desktop/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace desktop {

bool CopyToClipboard(const QString& text)
{
    QClipboard* clipboard
        = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

QString ClipboardText()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QString();
    return QGuiApplication::clipboard()->text();
}

}  // namespace desktop
