#include "platform/gui/check_box.h"

#include <QCheckBox>

namespace gui {

CheckBox::CheckBox(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new QCheckBox)
{
    auto* box = static_cast<QCheckBox*>(Widget());
    // clicked comes from the user only; setChecked by the program raises nothing.
    QObject::connect(box, &QCheckBox::clicked,
                     [this](bool checked) { Post(EventKind::GadgetAction, checked ? 1 : 0); });
}

void CheckBox::SetChecked(bool on)
{
    static_cast<QCheckBox*>(Widget())->setChecked(on);
}

bool CheckBox::IsChecked() const
{
    return static_cast<QCheckBox*>(Widget())->isChecked();
}

}  // namespace gui
