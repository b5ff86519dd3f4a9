#include "platform/gui/label.h"

#include <QLabel>

namespace gui {
namespace {

QLabel* MakeLabel(Align align)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    const Qt::Alignment horizontal = align == Align::Centre ? Qt::AlignHCenter
        : align == Align::Right                             ? Qt::AlignRight
                                                            : Qt::AlignLeft;
    // Absolute: Qt would otherwise mirror left and right for a right-to-left text (Arabic)
    // and move the label's text away from the check box or icon it belongs to.
    label->setAlignment(horizontal | Qt::AlignAbsolute | Qt::AlignTop);
    return label;
}

}  // namespace

Label::Label(Gadget* parent, const QString& name, const QRect& rect, Align align, bool bold)
    : Gadget(parent, name, rect, MakeLabel(align))
{
    if (bold)
        SetBold(true);
}

void Label::SetText(const QString& text)
{
    static_cast<QLabel*>(Widget())->setText(text);
}

QString Label::Text() const
{
    return static_cast<QLabel*>(Widget())->text();
}

void Label::SetWordWrap(bool on)
{
    static_cast<QLabel*>(Widget())->setWordWrap(on);
}

}  // namespace gui
