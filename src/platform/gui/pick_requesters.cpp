/*
 * Each requester first checks its test fake and, when one is set, returns its answer without any
 * dialog; otherwise it builds a Qt dialog on the stack and waits for it with OpenAndWait. The
 * setters replace the fakes, and an empty function turns one off.
 */
#include "platform/gui/pick_requesters.h"

#include "platform/gui/application.h"
#include "platform/gui/requester_wait.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace gui {
namespace {

FolderRequesterFake folderFake;
ColourRequesterFake colourFake;

}  // namespace

QString ChooseFolder(const QString& title, const QString& startFolder)
{
    if (folderFake)
        return folderFake(title, startFolder);
    QFileDialog dialog(nullptr, title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // A wait ended by a terminate request gives -1, not Accepted, so it reads as cancelled.
    if (OpenAndWait(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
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
    choice.chosen = OpenAndWait(&dialog) == QDialog::Accepted;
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
