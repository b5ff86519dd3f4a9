#include "platform/gui/image_button.h"

#include "platform/draw/strip.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace gui {

ImageButton::ImageButton(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new QToolButton)
{
    auto* button = static_cast<QToolButton*>(Widget());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button, &QToolButton::clicked, [this] { Post(EventKind::GadgetAction); });
}

void ImageButton::SetPicture(const QImage& value)
{
    picture = value;
    auto* button = static_cast<QToolButton*>(Widget());
    if (picture.isNull()) {
        button->setIcon(QIcon());
        return;
    }
    // The icon size is the picture's own, or Qt would scale it to its default icon size.
    button->setIconSize(picture.size());
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void ImageButton::SetStripCell(const draw::Strip& strip, int cell)
{
    SetPicture(strip.Cell(cell));
}

}  // namespace gui
