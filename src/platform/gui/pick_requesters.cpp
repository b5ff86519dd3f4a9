#include "platform/gui/pick_requesters.h"

#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace gui {
namespace {

FolderRequesterFake folderFake;
ColourRequesterFake colourFake;

// Waits in our own loop until the dialog is done, as the message boxes wait: a
// terminate request cancels it (the request stays queued for the exit), and the wait
// hook keeps running. False when it was cancelled.
bool WaitForDialog(QDialog* dialog)
{
    QPointer<QDialog> guard = dialog;
    int result = -1;
    QObject::connect(dialog, &QDialog::finished, [&result](int r) { result = r; });
    QTimer pulse;
    pulse.start(RequesterHookPeriodMs);
    dialog->open();
    while (result == -1 && guard && guard->isVisible()) {
        if (HasQueuedEvent(EventKind::AppTerminate))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        RunRequesterWaitHook();
    }
    return result == QDialog::Accepted;
}

}  // namespace

QString ChooseFolder(const QString& title, const QString& startFolder)
{
    if (folderFake)
        return folderFake(title, startFolder);
    QFileDialog dialog(nullptr, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!WaitForDialog(&dialog) || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::cleanPath(dialog.selectedFiles().constFirst());
}

ColourChoice ChooseColour(const QColor& start)
{
    if (colourFake)
        return colourFake(start);
    QColorDialog dialog(start);
    dialog.setWindowTitle(ApplicationTitle());
    ColourChoice choice;
    choice.chosen = WaitForDialog(&dialog);
    if (choice.chosen)
        choice.colour = dialog.selectedColor();
    return choice;
}

void SetFolderRequesterFake(FolderRequesterFake fake)
{
    folderFake = std::move(fake);
}

void SetColourRequesterFake(ColourRequesterFake fake)
{
    colourFake = std::move(fake);
}

}  // namespace gui
