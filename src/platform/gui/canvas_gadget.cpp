/*
 * Shows a software canvas through a plain widget. The widget's paint copies the damaged rectangle
 * from the canvas's front buffer, and the canvas's present listener asks for that paint, either at
 * once or on the loop's next pass.
 */
#include "platform/gui/canvas_gadget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace gui {
namespace {

class CanvasWidget : public QWidget {
public:
    const draw::Canvas* canvas = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!canvas)
            return;
        QPainter painter(this);
        const QRect area = e->rect();
        painter.drawImage(area.topLeft(), canvas->FrontBuffer(), area);
    }
};

}  // namespace

CanvasGadget::CanvasGadget(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new CanvasWidget)
    , surface(rect.width(), rect.height())
{
    auto* widget = static_cast<CanvasWidget*>(Widget());
    widget->canvas = &surface;
    // The front-buffer image fills every damaged rectangle, so Qt need not clear the background
    // before painting.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    // Only where a present changed anything: an unchanged frame costs no paint.
    surface.SetPresentListener([widget, this] {
        const QRect changed = surface.ChangedArea();
        if (changed.isEmpty())
            return;
        if (presentsCoalesced)
            widget->update(changed);
        else
            widget->repaint(changed);
    });
    SetMouseReport(MouseReport::Buttons);
}

}  // namespace gui
