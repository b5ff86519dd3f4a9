#include "platform/gui/requester_wait.h"

#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"
#include "platform/gui/window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace gui {
namespace {

QPointer<QWidget> owner;

// A dialog without a parent is transient for Qt's hidden group window, and a window
// manager stacks it in the normal band: under an always-on-top main window it would
// wait unseen, with the focus. Over a hidden or minimised owner it opens on its own.
void PlaceOverOwner(QDialog* dialog)
{
    if (!owner || !owner->isVisible() || owner->isMinimized())
        return;
    dialog->setParent(owner, dialog->windowFlags());
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

bool EndRequested(bool endsOnWindowClose)
{
    return HasQueuedEvent(EventKind::AppTerminate) || (endsOnWindowClose && HasQueuedEvent(EventKind::WindowClose));
}

}  // namespace

void SetRequesterOwner(Window* window)
{
    owner = window ? window->Widget() : nullptr;
}

int OpenAndWait(QDialog* dialog, bool endsOnWindowClose)
{
    QPointer<QDialog> guard = dialog;
    int result = -1;
    QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
    // The pulse wakes the wait when nothing else does, so the hook runs all the same.
    QTimer pulse;
    pulse.start(RequesterHookPeriodMs);
    PlaceOverOwner(dialog);
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
    while (result == -1 && guard && guard->isVisible()) {
        if (EndRequested(endsOnWindowClose))
            return -1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        RunRequesterWaitHook();
    }
    return result;
}

}  // namespace gui
