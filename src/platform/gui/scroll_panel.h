#pragma once
// A scroll panel: a viewport with scroll bars around a client panel that holds the
// gadgets. The client's size is the scroll panel's business, not a matter of locks:
// it is fitted to the gadgets it holds (without re-flowing them), and where asked it
// follows the viewport's width, so that its gadgets stretch by their locks when the
// window widens.
//
// The wheel does not scroll by itself: over the panel or anything in it, it posts a
// mouse-wheel event with the scroll panel as source, and the handler scrolls.
#include "platform/gui/panel.h"

namespace gui {

enum class ScrollBars {
    AsNeeded,      // either bar when the client needs it
    VerticalOnly,  // never a horizontal bar
};

class ScrollPanel : public Gadget {
public:
    ScrollPanel(Gadget* parent, const QString& name, const QRect& rect, const QString& clientName,
                ScrollBars scrollBars = ScrollBars::AsNeeded, bool clientFollowsWidth = false);

    Panel* Client() const { return client; }

    // The client becomes as high (and, unless it follows the width, as wide) as the
    // lowest and rightmost edges of its gadgets; the gadgets stay where they are.
    void FitClientToContents();

    // Kept within the scrollable range.
    void ScrollTo(int x, int y);
    int ScrollX() const;
    int ScrollY() const;

    // The viewport's size: the panel without the scroll bars it shows.
    QSize ClientSize() const override;

    // Called when Qt resized the viewport.
    void ViewportResized();

protected:
    void ClientResized() override;

private:
    bool VerticalBarShown() const;
    void FollowWidth();

    Panel* client = nullptr;
    ScrollBars bars;
    bool followsWidth;
    int barExtent;
};

}  // namespace gui
