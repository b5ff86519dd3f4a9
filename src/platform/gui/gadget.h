#pragma once
// The base of every gadget: a named Qt widget with a logical rectangle and four edge
// locks. The logical rectangle is what the program set (list boxes may sit at -1,
// pane lists are created -3 high); the widget's own geometry is derived from it.
// Events that a gadget raises are posted into the program's queue with the gadget as
// source.
#include <QRect>
#include <QString>
#include <vector>

class QWidget;

namespace gui {

struct EdgeLocks {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

class Gadget {
public:
    Gadget(Gadget* parent, const QString& name, const QRect& rect, QWidget* widget);
    virtual ~Gadget();
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    const QString& Name() const { return name; }
    QWidget* Widget() const { return widget; }
    Gadget* Parent() const { return parent; }
    const std::vector<Gadget*>& Children() const { return children; }

    QRect Rect() const { return rect; }
    void SetRect(const QRect& r);

    // Locks are measured against the parent's client size at the time they are set.
    void SetLocks(bool left, bool right, bool top, bool bottom);
    const EdgeLocks& Locks() const { return locks; }
    // Re-places the children by their locks after this gadget's client size changed.
    void LayoutChildren();
    // Client size used to measure children's locks (the rectangle's size by default).
    virtual QSize ClientSize() const;

    virtual void SetText(const QString& text);
    virtual QString Text() const;
    void SetTooltip(const QString& tip);
    QString Tooltip() const;

    void Show(bool visible);
    bool IsHidden() const;
    void SetEnabled(bool on);
    void SetFocus();
    void Redraw();

    // Every gadget by its widget (events from Qt find their gadget this way).
    static Gadget* FromWidget(const QWidget* widget);
    // Whether an event source is a live gadget (and not a timer, menu item or the like).
    static bool IsGadget(const void* source);

protected:
    // Where the widget goes for a logical rectangle (kinds that sit off their rectangle override it).
    virtual QRect WidgetGeometry(const QRect& logical) const { return logical; }
    void ApplyGeometry();
    // Records a new rectangle without moving the widget (it has already moved).
    void SetRectQuietly(const QRect& r) { rect = r; }

private:
    Gadget* parent;
    QString name;
    QRect rect;
    QWidget* widget;
    EdgeLocks locks;
    QRect lockRect;       // the rectangle when the locks were set
    QSize lockParentSize; // the parent's client size when the locks were set
    std::vector<Gadget*> children;
};

// One edge-lock rule: the new extent (position, length) along one axis.
struct Extent {
    int position;
    int length;
};
Extent LockedExtent(bool lowLock, bool highLock, int position0, int length0, int parent0, int parentNow);

}  // namespace gui
