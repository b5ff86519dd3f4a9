#pragma once
// A line of plain text (never markup), aligned left, centred or right, at the top of
// its rectangle; left and right are the rectangle's edges in every language, also for a
// right-to-left text.
#include "platform/gui/gadget.h"

namespace gui {

enum class Align { Left, Centre, Right };

class Label : public Gadget {
public:
    Label(Gadget* parent, const QString& name, const QRect& rect, Align align = Align::Left, bool bold = false);

    void SetText(const QString& text) override;
    QString Text() const override;
    // Long text breaks at blanks onto further lines of a taller label.
    void SetWordWrap(bool on);
};

}  // namespace gui
