#pragma once
// A push button whose face is a picture (no text), shown centred at the picture's own
// size. Pressing it posts a gadget-action event.
#include "platform/gui/gadget.h"

#include <QImage>

namespace draw {
class Strip;
}

namespace gui {

class ImageButton : public Gadget {
public:
    ImageButton(Gadget* parent, const QString& name, const QRect& rect);

    // A null picture leaves the face empty.
    void SetPicture(const QImage& picture);
    // A cell the strip does not have leaves the face empty.
    void SetStripCell(const draw::Strip& strip, int cell);
    const QImage& Picture() const { return picture; }

private:
    QImage picture;
};

}  // namespace gui
