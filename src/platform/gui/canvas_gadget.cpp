#include "platform/gui/canvas_gadget.h"

#include <QPainter>
#include <QWidget>

namespace gui {
namespace {

class CanvasWidget : public QWidget {
public:
    const draw::Canvas* canvas = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!canvas)
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), canvas->FrontBuffer());
    }
};

}  // namespace

CanvasGadget::CanvasGadget(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new CanvasWidget)
    , surface(rect.width(), rect.height())
{
    auto* widget = static_cast<CanvasWidget*>(Widget());
    widget->canvas = &surface;
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    surface.SetPresentListener([widget] { widget->update(); });
    SetMouseReport(MouseReport::Buttons);
}

}  // namespace gui
