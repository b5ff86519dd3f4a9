/*
 * Keeps gadgets as a tree over Qt widgets: each gadget owns its widget and its children, and
 * places the widget from its logical rectangle. Lock measurements (lockRect, lockParentSize) are
 * taken when a gadget is made, placed by SetRect or given locks. When a parent's client size
 * changes, LayoutChildren applies LockedExtent to those measurements. A set of live gadgets lets
 * an event's source be checked after gadgets are deleted. An optional mouse relay turns widget
 * input into queued events.
 */
#include "platform/gui/gadget.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QSet>
#include <QTextDocument>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace gui {
namespace {

constexpr int WheelStep = 120;  // one notch of a mouse wheel in Qt's eighths of a degree

QSet<const void*>& LiveGadgets()
{
    static QSet<const void*> live;
    return live;
}

int ButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 3;
    default:
        return 0;
    }
}

// Turns the widget's mouse input into the program's events for the gadget.
class MouseRelay : public QObject {
public:
    MouseRelay(Gadget* source, MouseReport reporting)
        : QObject(source->Widget())
        , report(reporting)
        , gadget(source)
    {
    }
    MouseReport report;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        const int wanted = int(report);
        switch (e->type()) {
        case QEvent::Wheel: {
            // Wheel input is checked before the Buttons filter below, so a wheel-only gadget still
            // reports it.
            if (!(wanted & int(MouseReport::Wheel)))
                return false;
            auto* w = static_cast<QWheelEvent*>(e);
            const int delta = w->angleDelta().y();
            if (delta == 0)
                return false;
            // A notch of 120 gives 1 step and 240 gives 2. A fine-grained delta such as 60 divides
            // to 0 and becomes 1 (or -1 for -60), so no wheel movement is lost.
            const int steps = delta / WheelStep != 0 ? delta / WheelStep : (delta > 0 ? 1 : -1);
            PostAt(EventKind::MouseWheel, steps, w->position().toPoint());
            // The wheel is consumed, so the widget itself does not scroll as well.
            return true;
        }
        default:
            break;
        }
        if (!(wanted & int(MouseReport::Buttons)))
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        // Qt's second press of a double click arrives as a double-click event; reporting it as
        // another down pairs it with its release. Returning false below lets the widget handle all
        // button and move input too.
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            PostAt(EventKind::MouseDown, ButtonNumber(m->button()), m->position().toPoint());
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            PostAt(EventKind::MouseUp, ButtonNumber(m->button()), m->position().toPoint());
            return false;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            PostAt(EventKind::MouseMove, 0, m->position().toPoint());
            return false;
        }
        case QEvent::Enter:
            PostAt(EventKind::MouseEnter, 0, QPoint());
            return false;
        case QEvent::Leave:
            PostAt(EventKind::MouseLeave, 0, QPoint());
            return false;
        default:
            return false;
        }
    }

private:
    void PostAt(EventKind kind, int data, QPoint at)
    {
        Event event;
        event.kind = kind;
        event.source = gadget;
        event.data = data;
        event.x = at.x();
        event.y = at.y();
        PostEvent(event);
    }

    Gadget* gadget;
};

}  // namespace

Extent LockedExtent(bool lowLock, bool highLock, int position0, int length0, int parent0, int parentNow)
{
    // Change of the parent's size along this axis since the locks were measured.
    const int growth = parentNow - parent0;
    if (lowLock && highLock)
        return {position0, length0 + growth};
    if (lowLock)
        return {position0, length0};
    if (highLock)
        return {position0 + growth, length0};
    // Free on both sides: the centre keeps its relative place. A parent measured at 0
    // has no relative place to keep, so the gadget stays.
    if (parent0 == 0)
        return {position0, length0};
    // Example: position 10 and length 20 in a parent of 100 grown to 200. The centre 20 scales to
    // 40, so the new position is 30 and the length stays 20; integer division rounds toward zero.
    return {parentNow * (position0 + length0 / 2) / parent0 - length0 / 2, length0};
}

QString PlainTooltipText(const QString& tip)
{
    // Text Qt would not take for markup is already shown plainly and passes through unchanged.
    if (!Qt::mightBeRichText(tip))
        return tip;
    // Markup-looking text is escaped and shown by the rich-text path, unwrapped.
    return QStringLiteral("<p style='white-space:pre'>") + tip.toHtmlEscaped() + QStringLiteral("</p>");
}

Gadget::Gadget(Gadget* parent, const QString& name, const QRect& rect, QWidget* widget)
    : parentGadget(parent)
    , gadgetName(name)
    , logicalRect(rect)
    , ownedWidget(widget)
{
    widget->setObjectName(name);
    if (parent) {
        widget->setParent(parent->Widget());
        parent->children.push_back(this);
    }
    LiveGadgets().insert(this);
    lockRect = rect;
    lockParentSize = parent ? parent->ClientSize() : QSize();
    // Virtual calls during construction resolve to Gadget's own WidgetGeometry, so kinds that
    // override it must apply their geometry again in their own constructor.
    ApplyGeometry();
}

Gadget::~Gadget()
{
    // Children first, each taking its widget with it; then this gadget's widget.
    const std::vector<Gadget*> own = std::move(children);
    for (Gadget* child : own) {
        child->parentGadget = nullptr;
        delete child;
    }
    LiveGadgets().remove(this);
    if (parentGadget) {
        auto& siblings = parentGadget->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete ownedWidget;
}

void Gadget::SetRect(const QRect& r)
{
    Place(r);
    // Measured after Place, so the locks refer to the new rectangle and the parent's current size.
    lockRect = logicalRect;
    lockParentSize = parentGadget ? parentGadget->ClientSize() : QSize();
}

void Gadget::SetRectKeepingChildren(const QRect& r)
{
    logicalRect = r;
    // This skips Place, so ClientResized is not called and children stay put; their locks are
    // rebased instead.
    ApplyGeometry();
    lockRect = logicalRect;
    lockParentSize = parentGadget ? parentGadget->ClientSize() : QSize();
    RebaseChildLocks();
}

void Gadget::Place(const QRect& r)
{
    const QSize oldClient = ClientSize();
    logicalRect = r;
    ApplyGeometry();
    // Only a real size change re-lays out the children; a pure move leaves them alone.
    if (ClientSize() != oldClient)
        ClientResized();
}

void Gadget::SetLocks(bool left, bool right, bool top, bool bottom)
{
    locks = {left, right, top, bottom};
    lockRect = logicalRect;
    lockParentSize = parentGadget ? parentGadget->ClientSize() : QSize();
}

void Gadget::LayoutChildren()
{
    const QSize now = ClientSize();
    for (Gadget* child : children) {
        const EdgeLocks& l = child->locks;
        const Extent h = LockedExtent(l.left, l.right, child->lockRect.x(), child->lockRect.width(),
                                      child->lockParentSize.width(), now.width());
        const Extent v = LockedExtent(l.top, l.bottom, child->lockRect.y(), child->lockRect.height(),
                                      child->lockParentSize.height(), now.height());
        // Place rather than SetRect, so each child's lock measurements stay fixed and repeated
        // resizes scale from the same origin instead of accumulating rounding.
        child->Place(QRect(h.position, v.position, h.length, v.length));
    }
}

void Gadget::RebaseChildLocks()
{
    const QSize now = ClientSize();
    for (Gadget* child : children) {
        child->lockRect = child->logicalRect;
        child->lockParentSize = now;
    }
}

QSize Gadget::ClientSize() const
{
    return logicalRect.size();
}

void Gadget::ApplyGeometry()
{
    if (!parentGadget)
        return;  // top-level windows place themselves
    QRect g = WidgetGeometry(logicalRect);
    // A height of -3 becomes 0, so Qt is never handed a negative size.
    g.setWidth(std::max(g.width(), 0));
    g.setHeight(std::max(g.height(), 0));
    PlaceWidget(g);
}

void Gadget::PlaceWidget(const QRect& geometry)
{
    ownedWidget->setGeometry(geometry);
}

void Gadget::Post(EventKind kind, int data, int x, int y) const
{
    Event event;
    event.kind = kind;
    event.source = this;
    event.data = data;
    event.x = x;
    event.y = y;
    PostEvent(event);
}

void Gadget::SetText(const QString& text)
{
    ownedWidget->setWindowTitle(text);
}

QString Gadget::Text() const
{
    return ownedWidget->windowTitle();
}

void Gadget::SetTooltip(const QString& tip)
{
    ownedWidget->setToolTip(tip.isEmpty() ? QString() : PlainTooltipText(tip));
    // The text as given is kept apart from the escaped form, so Tooltip returns what the program
    // set.
    ownedWidget->setProperty("plainToolTip", tip);
}

QString Gadget::Tooltip() const
{
    return ownedWidget->property("plainToolTip").toString();
}

void Gadget::SetMouseReport(MouseReport report)
{
    if (!mouseRelay) {
        mouseRelay = new MouseRelay(this, report);
        ownedWidget->installEventFilter(mouseRelay);
    }
    // A second call only changes what the existing relay reports.
    static_cast<MouseRelay*>(mouseRelay)->report = report;
}

void Gadget::SetTextColour(const QColor& colour)
{
    QPalette p = ownedWidget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    ownedWidget->setPalette(p);
}

void Gadget::SetBackgroundColour(const QColor& colour)
{
    QPalette p = ownedWidget->palette();
    p.setColor(QPalette::Window, colour);
    ownedWidget->setPalette(p);
    ownedWidget->setAutoFillBackground(true);
}

void Gadget::SetBold(bool bold)
{
    QFont f = ownedWidget->font();
    f.setBold(bold);
    ownedWidget->setFont(f);
}

void Gadget::Show(bool visible)
{
    ownedWidget->setVisible(visible);
}

bool Gadget::IsHidden() const
{
    return ownedWidget->isHidden();
}

void Gadget::SetEnabled(bool on)
{
    ownedWidget->setEnabled(on);
}

bool Gadget::IsEnabled() const
{
    return ownedWidget->isEnabled();
}

void Gadget::SetFocus()
{
    ownedWidget->setFocus(Qt::OtherFocusReason);
}

void Gadget::Redraw()
{
    ownedWidget->update();
}

void Gadget::RedrawNow()
{
    ownedWidget->repaint();
}

void Gadget::Raise()
{
    ownedWidget->raise();
}

bool Gadget::IsGadget(const void* source)
{
    // Compares addresses against the live set, so no deleted gadget is dereferenced.
    return source && LiveGadgets().contains(source);
}

}  // namespace gui
