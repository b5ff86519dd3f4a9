#pragma once
// A one-line text field, plain or password (characters hidden). Typing posts a
// gadget-action event; text set by the program posts nothing.
#include "platform/gui/gadget.h"

namespace gui {

class TextField : public Gadget {
public:
    TextField(Gadget* parent, const QString& name, const QRect& rect, bool password = false);

    void SetText(const QString& text) override;
    QString Text() const override;
    void SetPassword(bool hidden);
    bool IsPassword() const;
};

}  // namespace gui
