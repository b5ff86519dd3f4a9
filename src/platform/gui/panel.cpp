/*
 * Panel puts a PanelWidget, a QFrame that paints a stored picture, into its gadget. SetPicture
 * gives the widget the picture and mode, converts it to a pixmap once and asks for a repaint.
 * paintEvent clips to the contents rectangle, then tiles or asks PictureTarget where the pixmap
 * lands, smoothing only when it is scaled. PictureTarget works on sizes alone, relative to the
 * panel's top-left corner.
 */
#include "platform/gui/panel.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>

namespace gui {
namespace {

class PanelWidget : public QFrame {
public:
    QImage picture;
    QPixmap pixmap;  // the picture, converted once
    PictureMode mode = PictureMode::Centred;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // A frameless panel draws nothing of its own: no painter for it. This matters for
        // panes that overlap the canvas, which are painted again with every frame.
        if (frameShape() != QFrame::NoFrame)
            QFrame::paintEvent(e);
        if (pixmap.isNull())
            return;
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setClipRect(area);
        // Tiling starts at the contents' top-left and is cut by the clip.
        if (mode == PictureMode::Tiled) {
            painter.drawTiledPixmap(area, pixmap);
            return;
        }
        // PictureTarget is panel-relative; translating by the contents' corner keeps the picture
        // inside a sunken border.
        const QRect target = PictureTarget(pixmap.size(), area.size(), mode).translated(area.topLeft());
        // Smoothing is used only when the picture is drawn at another size, as Fit shrinking or
        // Stretched.
        if (target.size() != pixmap.size())
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, pixmap);
    }
};

QWidget* MakePanelWidget(PanelKind kind)
{
    auto* w = new PanelWidget;
    // Only the sunken kind gets a frame; plain and active panels stay frameless, so paintEvent
    // skips QFrame's painting for them.
    if (kind == PanelKind::Sunken) {
        w->setFrameShape(QFrame::Panel);
        w->setFrameShadow(QFrame::Sunken);
        w->setLineWidth(1);
    }
    return w;
}

PanelWidget* AsPanel(QWidget* w)
{
    return static_cast<PanelWidget*>(w);
}

}  // namespace

QRect PictureTarget(const QSize& picture, const QSize& panel, PictureMode mode)
{
    switch (mode) {
    case PictureMode::Stretched:
        return QRect(QPoint(0, 0), panel);
    case PictureMode::Fit: {
        QSize size = picture;
        // Fit only shrinks: 400x200 in a 200x200 panel becomes 200x100 at (0, 50), while 100x50
        // keeps its size.
        if (size.width() > panel.width() || size.height() > panel.height())
            size = picture.scaled(panel, Qt::KeepAspectRatio);
        return QRect((panel.width() - size.width()) / 2, (panel.height() - size.height()) / 2, size.width(),
                     size.height());
    }
    case PictureMode::TopLeft:
    case PictureMode::Tiled:
        return QRect(QPoint(0, 0), picture);
    case PictureMode::Centred:
    // A picture larger than the panel gets a negative offset and is cut on both sides: 300 wide in
    // 200 gives x = -50.
    default:
        return QRect((panel.width() - picture.width()) / 2, (panel.height() - picture.height()) / 2, picture.width(),
                     picture.height());
    }
}

Panel::Panel(Gadget* parent, const QString& name, const QRect& rect, PanelKind panelKind)
    : Gadget(parent, name, rect, MakePanelWidget(panelKind))
    , kind(panelKind)
{
    // Active and sunken panels report every mouse event and take focus on a click; plain panels do
    // neither.
    if (kind != PanelKind::Plain) {
        SetMouseReport(MouseReport::All);
        Widget()->setFocusPolicy(Qt::ClickFocus);
    }
}

void Panel::SetPicture(const QImage& picture, PictureMode mode)
{
    PanelWidget* w = AsPanel(Widget());
    w->picture = picture;
    // A null picture stays a null pixmap, which paintEvent takes as nothing to draw.
    w->pixmap = picture.isNull() ? QPixmap() : QPixmap::fromImage(picture);
    w->mode = mode;
    w->update();
}

void Panel::ClearPicture()
{
    SetPicture(QImage(), PictureMode::Centred);
}

const QImage& Panel::Picture() const
{
    return AsPanel(Widget())->picture;
}

}  // namespace gui
