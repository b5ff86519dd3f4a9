/*
 * Reads the window and window-text colours from the application's current palette at each call.
 */
#include "platform/gui/system_colours.h"

#include <QApplication>
#include <QPalette>

namespace gui {

QColor SystemWindowColour()
{
    return QApplication::palette().color(QPalette::Window);
}

QColor SystemTextColour()
{
    return QApplication::palette().color(QPalette::WindowText);
}

}  // namespace gui
