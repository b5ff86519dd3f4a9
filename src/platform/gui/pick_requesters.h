#pragma once
// The folder requester and the colour dialog. Like the message boxes they are
// window-modal, open over the requesters' owner (requesters.h) and are waited for in a
// loop of our own that keeps Qt (painting, timers posting into our queue) alive, never
// with exec(): a terminate request cancels them and stays queued.
#include <QColor>
#include <QString>
#include <functional>

namespace gui {

// The chosen folder, "" when cancelled. The path is the system's, without a trailing "/".
QString ChooseFolder(const QString& title, const QString& startFolder);

struct ColourChoice {
    bool chosen = false;
    QColor colour;
};
// Opens on the start colour; chosen is false when cancelled.
ColourChoice ChooseColour(const QColor& start);

// Tests answer these requesters without a user: while a fake is set, it is called with
// the requester's title (or "colour") and start value, and its answer is taken.
using FolderRequesterFake = std::function<QString(const QString& title, const QString& startFolder)>;
using ColourRequesterFake = std::function<ColourChoice(const QColor& start)>;
void SetFolderRequesterFake(FolderRequesterFake fake);
void SetColourRequesterFake(ColourRequesterFake fake);

}  // namespace gui
