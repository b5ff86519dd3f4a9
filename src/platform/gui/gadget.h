#pragma once
// The base of every gadget: a named Qt widget with a logical rectangle and four edge
// locks. The logical rectangle is what the program set (list boxes may sit at -1,
// pane lists are created -3 high); the widget's own geometry is derived from it and
// never smaller than 0. Events that a gadget raises are posted into the program's
// queue with the gadget as source; gadgets raise them from user input only, never
// from the program's own changes.
#include "platform/gui/event_queue.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

class QObject;
class QWidget;

namespace gui {

struct EdgeLocks {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

// Which mouse events a gadget posts.
enum class MouseReport {
    None = 0,
    Wheel = 1,    // the wheel only (the player's labels and meters)
    Buttons = 2,  // down, up, move, enter and leave, but not the wheel (a scroll panel's client and rows)
    All = 3,      // both
};

// A gadget owns its widget and its child gadgets.
class Gadget {
public:
    Gadget(Gadget* parent, const QString& name, const QRect& rect, QWidget* widget);
    virtual ~Gadget();
    Gadget(const Gadget&) = delete;
    Gadget& operator=(const Gadget&) = delete;

    const QString& Name() const { return gadgetName; }
    QWidget* Widget() const { return ownedWidget; }
    Gadget* Parent() const { return parentGadget; }
    const std::vector<Gadget*>& Children() const { return children; }

    QRect Rect() const { return logicalRect; }
    // Places the gadget where the program says; its locks are measured afresh from
    // there, and its children follow their locks when its client size changed.
    void SetRect(const QRect& r);

    // Locks are measured against the parent's client size at the time they are set.
    // A gadget never given locks has all four free (it keeps its relative centre).
    void SetLocks(bool left, bool right, bool top, bool bottom);
    const EdgeLocks& Locks() const { return locks; }
    // Re-places the children by their locks after this gadget's client size changed.
    void LayoutChildren();
    // Takes a new rectangle without its children following their locks: they stay
    // where they are, and their locks are measured afresh against the new size.
    void SetRectKeepingChildren(const QRect& r);
    // Measures every child's locks afresh against the current client size, so that
    // a change of size that is not a resize of the page (a scroll panel's client
    // fitted to its contents) moves nothing.
    void RebaseChildLocks();
    // Client size used to measure children's locks (the rectangle's size by default).
    virtual QSize ClientSize() const;

    virtual void SetText(const QString& text);
    virtual QString Text() const;
    // Plain text, never rendered as markup.
    void SetTooltip(const QString& tip);
    QString Tooltip() const;

    void SetMouseReport(MouseReport report);

    void SetTextColour(const QColor& colour);
    void SetBackgroundColour(const QColor& colour);
    void SetBold(bool bold);

    void Show(bool visible);
    bool IsHidden() const;
    void SetEnabled(bool on);
    bool IsEnabled() const;
    void SetFocus();
    // Schedules a paint for the next pass of the event loop.
    void Redraw();
    // Paints at once: for a page shown before a call that holds the GUI thread, which
    // would keep a scheduled paint from happening.
    void RedrawNow();
    // Puts the gadget above its siblings.
    void Raise();

    // Whether an event source is a live gadget (and not a timer or a menu item).
    static bool IsGadget(const void* source);

protected:
    // Where the widget goes for a logical rectangle (kinds that sit off their rectangle override it).
    virtual QRect WidgetGeometry(const QRect& logical) const { return logical; }
    // Puts the widget at its geometry; a scroll panel's client only resizes.
    virtual void PlaceWidget(const QRect& geometry);
    // Called when the client size changed; by default the children follow their locks.
    virtual void ClientResized() { LayoutChildren(); }
    void ApplyGeometry();
    // Records a new rectangle without moving the widget (it has already moved).
    void SetRectQuietly(const QRect& r) { logicalRect = r; }
    // Moves the gadget without touching its lock measurements (the lock layout itself).
    void Place(const QRect& r);
    // Posts one event with this gadget as source.
    void Post(EventKind kind, int data = 0, int x = 0, int y = 0) const;

private:
    Gadget* parentGadget;  // these four named apart from every gadget constructor's parameters
    QString gadgetName;
    QRect logicalRect;  // as the program set it
    QWidget* ownedWidget;
    EdgeLocks locks;
    QRect lockRect;        // the rectangle when the locks were set
    QSize lockParentSize;  // the parent's client size when the locks were set
    std::vector<Gadget*> children;
    QObject* mouseRelay = nullptr;  // owned by the widget
};

// One edge-lock rule: the new extent (position, length) along one axis.
struct Extent {
    int position;
    int length;
};
Extent LockedExtent(bool lowLock, bool highLock, int position0, int length0, int parent0, int parentNow);

// A tooltip text that Qt shows as it is: text that looks like markup is escaped.
QString PlainTooltipText(const QString& tip);

}  // namespace gui
