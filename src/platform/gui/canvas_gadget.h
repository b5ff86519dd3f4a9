#pragma once
// The drawing canvas: a gadget that shows the front buffer of its software canvas.
// Presenting the canvas repaints the gadget; a repaint shows the last presented frame.
#include "platform/gui/gadget.h"

#include "platform/draw/canvas.h"

namespace gui {

class CanvasGadget : public Gadget {
public:
    CanvasGadget(Gadget* parent, const QString& name, const QRect& rect);

    draw::Canvas& Surface() { return surface; }
    const draw::Canvas& Surface() const { return surface; }

private:
    draw::Canvas surface;
};

}  // namespace gui
