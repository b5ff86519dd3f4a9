#pragma once
// The drawing canvas: a gadget that shows the front buffer of its software canvas.
// Presenting the canvas repaints the pixels it changed; a repaint shows the last
// presented frame. A present paints at once (the window's pending paints with it, so
// the screen is up to date before the GUI thread blocks), except while presents are
// coalesced: then the paint comes with the event loop's next pass, at no cost of its own.
#include "platform/gui/gadget.h"

#include "platform/draw/canvas.h"

namespace gui {

class CanvasGadget : public Gadget {
public:
    CanvasGadget(Gadget* parent, const QString& name, const QRect& rect);

    draw::Canvas& Surface() { return surface; }
    const draw::Canvas& Surface() const { return surface; }

    // For the animation's frames, which follow each other from the event loop.
    void SetPresentsCoalesced(bool coalesced) { presentsCoalesced = coalesced; }

private:
    draw::Canvas surface;
    bool presentsCoalesced = false;
};

}  // namespace gui
