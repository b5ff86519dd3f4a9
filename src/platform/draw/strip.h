#pragma once
// A picture strip: one picture cut into square cells as wide as the picture is high,
// numbered from 0 at the left. A picture that did not load, or that is narrower than
// high, gives an empty strip. Cell lookups are bounds-checked: a cell the strip does
// not have is a null picture, never a read past the strip's right edge.
#include <QImage>
#include <vector>

namespace draw {

class Strip {
public:
    Strip() = default;
    explicit Strip(const QImage& picture);

    bool IsEmpty() const { return cells.empty(); }
    int CellCount() const { return int(cells.size()); }
    // Width and height of one cell (0 for an empty strip).
    int CellSize() const { return cellSize; }
    // The cell's picture, or a null picture when the strip has no such cell.
    QImage Cell(int index) const;

private:
    int cellSize = 0;
    std::vector<QImage> cells;
};

}  // namespace draw
