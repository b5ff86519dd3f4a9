#pragma once
// The top-level window. Its rectangle is the client area (the frame lies outside it).
// Closing it posts a window-close event instead of closing; a resize re-places the
// children by their locks and posts a window-size event; minimising posts an
// application-suspend event; a dropped file posts a window-accept event with its path.
#include "platform/gui/gadget.h"

#include <QColor>

namespace gui {

class Window : public Gadget {
public:
    Window(const QString& name, const QString& title, const QRect& clientRect);

    void SetClientGeometry(const QRect& r);
    QRect ClientGeometry() const;
    void SetMinimumClientSize(int w, int h);
    void SetMaximumClientSize(int w, int h);
    void SetBackground(const QColor& colour);
    bool IsMinimized() const;
    void Restore();
    // Brings the window to the foreground (also while it is hidden, for its popup menus).
    void Activate();
    void SetStaysOnTop(bool on);
    bool StaysOnTop() const;

    // Called by the widget when Qt resized it.
    void ResizedByQt(const QSize& size);
};

}  // namespace gui
