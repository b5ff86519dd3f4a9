#include "platform/gui/gadget.h"

#include <QHash>
#include <QSet>
#include <QWidget>
#include <algorithm>

namespace gui {
namespace {
QHash<const QWidget*, Gadget*>& Registry()
{
    static QHash<const QWidget*, Gadget*> registry;
    return registry;
}
QSet<const void*>& LiveGadgets()
{
    static QSet<const void*> live;
    return live;
}
}  // namespace

Extent LockedExtent(bool lowLock, bool highLock, int position0, int length0, int parent0, int parentNow)
{
    const int growth = parentNow - parent0;
    if (lowLock && highLock)
        return {position0, length0 + growth};
    if (lowLock)
        return {position0, length0};
    if (highLock)
        return {position0 + growth, length0};
    // Free on both sides: the centre keeps its relative place. A parent measured at 0
    // has no relative place to keep.
    if (parent0 == 0)
        return {position0, length0};
    return {parentNow * (position0 + length0 / 2) / parent0 - length0 / 2, length0};
}

Gadget::Gadget(Gadget* parent, const QString& name, const QRect& rect, QWidget* widget)
    : parent(parent), name(name), rect(rect), widget(widget)
{
    widget->setObjectName(name);
    if (parent) {
        widget->setParent(parent->Widget());
        parent->children.push_back(this);
    }
    Registry().insert(widget, this);
    LiveGadgets().insert(this);
    lockRect = rect;
    lockParentSize = parent ? parent->ClientSize() : QSize();
    ApplyGeometry();
}

Gadget::~Gadget()
{
    Registry().remove(widget);
    LiveGadgets().remove(this);
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Gadget* child : children)
        child->parent = nullptr;
}

void Gadget::SetRect(const QRect& r)
{
    const QSize oldClient = ClientSize();
    rect = r;
    ApplyGeometry();
    if (ClientSize() != oldClient)
        LayoutChildren();
}

void Gadget::SetLocks(bool left, bool right, bool top, bool bottom)
{
    locks = {left, right, top, bottom};
    lockRect = rect;
    lockParentSize = parent ? parent->ClientSize() : QSize();
}

void Gadget::LayoutChildren()
{
    const QSize now = ClientSize();
    for (Gadget* child : children) {
        const EdgeLocks& l = child->locks;
        if (!l.left && !l.right && !l.top && !l.bottom)
            continue;  // a gadget without locks stays where it was put
        const Extent h = LockedExtent(l.left, l.right, child->lockRect.x(), child->lockRect.width(),
                                      child->lockParentSize.width(), now.width());
        const Extent v = LockedExtent(l.top, l.bottom, child->lockRect.y(), child->lockRect.height(),
                                      child->lockParentSize.height(), now.height());
        child->SetRect(QRect(h.position, v.position, h.length, v.length));
    }
}

QSize Gadget::ClientSize() const
{
    return rect.size();
}

void Gadget::ApplyGeometry()
{
    if (!parent)
        return;  // top-level windows place themselves
    widget->setGeometry(WidgetGeometry(rect));
}

void Gadget::SetText(const QString& text)
{
    widget->setWindowTitle(text);
}

QString Gadget::Text() const
{
    return widget->windowTitle();
}

void Gadget::SetTooltip(const QString& tip)
{
    // Plain text: a tooltip that starts like markup would be rendered as rich text.
    widget->setToolTip(tip.isEmpty() ? QString() : tip.toHtmlEscaped().replace('\n', "<br>"));
    widget->setProperty("plainToolTip", tip);
}

QString Gadget::Tooltip() const
{
    return widget->property("plainToolTip").toString();
}

void Gadget::Show(bool visible)
{
    widget->setVisible(visible);
}

bool Gadget::IsHidden() const
{
    return widget->isHidden();
}

void Gadget::SetEnabled(bool on)
{
    widget->setEnabled(on);
}

void Gadget::SetFocus()
{
    widget->setFocus(Qt::OtherFocusReason);
}

void Gadget::Redraw()
{
    widget->update();
}

bool Gadget::IsGadget(const void* source)
{
    return source && LiveGadgets().contains(source);
}

Gadget* Gadget::FromWidget(const QWidget* w)
{
    return Registry().value(w, nullptr);
}

}  // namespace gui
