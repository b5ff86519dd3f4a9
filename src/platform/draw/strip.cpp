/*
 * Cuts a picture into equal cells, each converted to RGBA8888 and copied out once at construction,
 * so Cell later returns a stored picture by index. Invalid sizes or a picture holding no whole
 * cell leave every field at its default, which is an empty strip.
 */
#include "platform/draw/strip.h"

namespace draw {

// Cell side is the picture height and count is width / height: a 96x32 picture gives three 32x32
// cells, and a zero-height one asks for 0 cells, giving an empty strip.
Strip::Strip(const QImage& picture)
    : Strip(picture, picture.height(), picture.height(), 0,
            picture.height() > 0 ? picture.width() / picture.height() : 0, false)
{
}

Strip::Strip(const QImage& picture, int w, int h, int firstCell, int cellCount, bool smooth)
{
    if (picture.isNull() || w <= 0 || h <= 0 || firstCell < 0 || cellCount <= 0)
        return;
    const int perRow = picture.width() / w;
    const int rows = picture.height() / h;
    if (perRow == 0 || rows == 0)
        return;
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    // Counts the cells from firstCell onward: 4 per row and 2 rows with firstCell 5 leave 3, so
    // asking for 10 yields 3.
    const int available = perRow * rows - firstCell;
    const int count = std::min(cellCount, available);
    if (count <= 0)
        return;
    cellWidth = w;
    cellHeight = h;
    filtered = smooth;
    cells.reserve(count);
    // Cell i sits at column i % perRow and row i / perRow of the source.
    for (int i = firstCell; i < firstCell + count; ++i)
        cells.push_back(rgba.copy((i % perRow) * w, (i / perRow) * h, w, h));
}

QImage Strip::Cell(int index) const
{
    if (index < 0 || index >= CellCount())
        return QImage();
    return cells[index];
}

}  // namespace draw
