/*
 * Puts a client panel inside a QScrollArea and keeps the client's size under the scroll panel's
 * own control. The constructor builds the area, sizes the client to the panel and installs a
 * viewport filter that turns Qt resizes into ViewportResized and wheel turns into posted
 * mouse-wheel events. ClientSize, FollowWidth and FitClientToContents work out the client's width
 * from the panel's rectangle and the bars it would show, while ViewportResized takes the width Qt
 * actually gave the viewport. ScrollTo and the two getters read and write the scroll bars' values
 * directly.
 */
#include "platform/gui/scroll_panel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace gui {
namespace {

// One notch of angleDelta. The posted data is delta / 120, and a smaller delta counts as one step
// its way: 240 gives 2, 60 gives 1, -30 gives -1.
constexpr int WheelStep = 120;

// The client only ever changes size: its position is the scroll position.
class ScrollClient : public Panel {
public:
    using Panel::Panel;

protected:
    // Only the size is applied: QScrollArea moves the widget itself to show the scroll position.
    void PlaceWidget(const QRect& geometry) override { Widget()->resize(geometry.size()); }
};

// Takes the viewport's wheel (also the wheel that the client's gadgets pass up) and
// its resizes.
class ViewportWatch : public QObject {
public:
    // Parented to the panel's widget, so the filter is deleted with it.
    explicit ViewportWatch(ScrollPanel* watched)
        : QObject(watched->Widget())
        , panel(watched)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // False lets the viewport go on with its own resize handling.
        if (e->type() == QEvent::Resize) {
            panel->ViewportResized();
            return false;
        }
        if (e->type() != QEvent::Wheel)
            return false;
        auto* w = static_cast<QWheelEvent*>(e);
        const int delta = w->angleDelta().y();
        // A purely horizontal wheel gives 0 here and is swallowed with nothing posted.
        if (delta == 0)
            return true;
        Event event;
        event.kind = EventKind::MouseWheel;
        event.source = panel;
        event.data = delta / WheelStep != 0 ? delta / WheelStep : (delta > 0 ? 1 : -1);
        event.x = int(w->position().x());
        event.y = int(w->position().y());
        PostEvent(event);
        // True keeps QScrollArea from scrolling by itself, so only the event's handler scrolls.
        return true;
    }

private:
    ScrollPanel* panel;
};

// Valid only for ScrollPanel widgets, which the constructor always creates as a QScrollArea.
QScrollArea* Area(QWidget* w)
{
    return static_cast<QScrollArea*>(w);
}

}  // namespace

ScrollPanel::ScrollPanel(Gadget* parent, const QString& name, const QRect& rect, const QString& clientName,
                         ScrollBars scrollBars, bool clientFollowsWidth)
    : Gadget(parent, name, rect, new QScrollArea)
    , bars(scrollBars)
    , followsWidth(clientFollowsWidth)
{
    QScrollArea* area = Area(Widget());
    area->setFrameShape(QFrame::NoFrame);
    // Not resizable, so the area never stretches the client: its size comes only from SetRect
    // calls here.
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(bars == ScrollBars::VerticalOnly ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFocusPolicy(Qt::StrongFocus);
    // The bar width that ClientSize subtracts for each bar it counts as shown.
    barExtent = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    SetMouseReport(MouseReport::Buttons);

    // The client starts at the panel's full size, at the origin.
    client = new ScrollClient(this, clientName, QRect(QPoint(0, 0), rect.size()));
    area->setWidget(client->Widget());
    area->viewport()->installEventFilter(new ViewportWatch(this));
    // Narrows a following client at once if its starting height already brings a vertical bar.
    FollowWidth();
}

bool ScrollPanel::VerticalBarShown() const
{
    // Compared with the whole panel's height, not the viewport's.
    return client && client->Rect().height() > Rect().height();
}

QSize ScrollPanel::ClientSize() const
{
    QSize size = Rect().size();
    if (VerticalBarShown())
        size.rwidth() -= barExtent;
    // Example: panel 300x200, bar extent 16, client 500x400. The vertical bar takes the width to
    // 284, and the client is wider than that, so the height drops to 184, giving 284x184.
    if (bars == ScrollBars::AsNeeded && client && !followsWidth && client->Rect().width() > size.width())
        size.rheight() -= barExtent;
    // Clamped so a panel narrower than the bars never reports a negative size.
    return QSize(std::max(size.width(), 0), std::max(size.height(), 0));
}

void ScrollPanel::FollowWidth()
{
    if (!followsWidth || !client)
        return;
    const int width = ClientSize().width();
    if (client->Rect().width() != width)
        client->SetRect(QRect(0, 0, width, client->Rect().height()));
}

void ScrollPanel::ClientResized()
{
    // The client's locks play no part: only a following client takes the new width.
    FollowWidth();
}

void ScrollPanel::ViewportResized()
{
    if (!followsWidth || !client)
        return;
    // Qt's own viewport width, which may differ from the one ClientSize works out.
    const int width = Area(Widget())->viewport()->width();
    // A zero width or a hidden widget is ignored, so the client keeps its last width until a real
    // resize arrives.
    if (width > 0 && Widget()->isVisible() && client->Rect().width() != width)
        client->SetRect(QRect(0, 0, width, client->Rect().height()));
}

void ScrollPanel::FitClientToContents()
{
    // With no children the client becomes 0 high (and 0 wide unless it follows the width).
    int right = 0;
    int bottom = 0;
    for (const Gadget* child : client->Children()) {
        right = std::max(right, child->Rect().x() + child->Rect().width());
        bottom = std::max(bottom, child->Rect().y() + child->Rect().height());
    }
    // A following client keeps its width; only its height fits the contents.
    const int width = followsWidth ? client->Rect().width() : right;
    // Growing to the contents is no resize that the gadgets follow.
    client->SetRectKeepingChildren(QRect(0, 0, width, bottom));
    // The new height may show or hide the vertical bar, which changes ClientSize's width, so the
    // width is fitted again afterwards.
    FollowWidth();
}

void ScrollPanel::ScrollTo(int x, int y)
{
    QScrollArea* area = Area(Widget());
    // QScrollBar::setValue clamps to the bar's range, which keeps the position within what can be
    // scrolled.
    area->horizontalScrollBar()->setValue(x);
    area->verticalScrollBar()->setValue(y);
}

int ScrollPanel::ScrollX() const
{
    return Area(Widget())->horizontalScrollBar()->value();
}

int ScrollPanel::ScrollY() const
{
    return Area(Widget())->verticalScrollBar()->value();
}

}  // namespace gui
