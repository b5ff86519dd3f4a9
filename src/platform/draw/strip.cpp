#include "platform/draw/strip.h"

namespace draw {

Strip::Strip(const QImage& picture)
{
    const int side = picture.height();
    if (picture.isNull() || side <= 0 || picture.width() < side)
        return;
    cellSize = side;
    const int count = picture.width() / side;  // only whole squares count
    cells.reserve(count);
    for (int i = 0; i < count; ++i)
        cells.push_back(picture.copy(i * side, 0, side, side));
}

QImage Strip::Cell(int index) const
{
    if (index < 0 || index >= CellCount())
        return QImage();
    return cells[index];
}

}  // namespace draw
