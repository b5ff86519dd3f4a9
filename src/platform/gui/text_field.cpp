/*
 * Wraps a QLineEdit as a gadget; its text, echo mode and action event all go straight to the
 * widget. The widget pointer is always cast to QLineEdit, which the constructor creates.
 */
#include "platform/gui/text_field.h"

#include <QLineEdit>

namespace gui {

TextField::TextField(Gadget* parent, const QString& name, const QRect& rect, bool password)
    : Gadget(parent, name, rect, new QLineEdit)
{
    auto* edit = static_cast<QLineEdit*>(Widget());
    // Password fields use QLineEdit's Password echo mode and plain fields Normal.
    SetPassword(password);
    // textEdited fires only for user edits, not setText, so SetText posts nothing.
    QObject::connect(edit, &QLineEdit::textEdited, [this] { Post(EventKind::GadgetAction); });
}

void TextField::SetText(const QString& text)
{
    static_cast<QLineEdit*>(Widget())->setText(text);
}

QString TextField::Text() const
{
    return static_cast<QLineEdit*>(Widget())->text();
}

void TextField::SetPassword(bool hidden)
{
    static_cast<QLineEdit*>(Widget())->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

bool TextField::IsPassword() const
{
    return static_cast<QLineEdit*>(Widget())->echoMode() == QLineEdit::Password;
}

}  // namespace gui
