#pragma once
// A check box without text (its caption is a label beside it). A click by the user
// posts a gadget-action event whose data is the new state (1 checked, 0 not).
#include "platform/gui/gadget.h"

namespace gui {

class CheckBox : public Gadget {
public:
    CheckBox(Gadget* parent, const QString& name, const QRect& rect);

    void SetChecked(bool on);
    bool IsChecked() const;
};

}  // namespace gui
