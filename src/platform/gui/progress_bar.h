#pragma once
// A progress bar showing a fraction from 0 (empty) to 1 (full), without text.
#include "platform/gui/gadget.h"

namespace gui {

class ProgressBar : public Gadget {
public:
    ProgressBar(Gadget* parent, const QString& name, const QRect& rect);

    // Clamped to 0..1.
    void SetFraction(double fraction);
    double Fraction() const;
};

}  // namespace gui
