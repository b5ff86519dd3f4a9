#pragma once
// The system's colours that the colour options fall back to.
#include <QColor>

namespace gui {

// The window background: the colour of button faces and dialog backgrounds.
QColor SystemWindowColour();
// The colour of window text.
QColor SystemTextColour();

}  // namespace gui
