#pragma once
// A picture strip: one picture cut into cells, numbered from 0 at the top-left and
// running left to right, then row by row. The plain form cuts square cells as wide as
// the picture is high; the sized form takes cells of a given width and height, as many
// as asked for and as fit. A picture that did not load, or that holds no whole cell,
// gives an empty strip. Cell lookups are bounds-checked: a cell the strip does not have
// is a null picture, never a read past the strip's edge.
#include <QImage>
#include <vector>

namespace draw {

// How a picture is loaded: masked turns (255, 0, 255) transparent (alpha 0), filtered
// samples it smoothly when it is drawn scaled.
enum LoadFlags : int {
    LoadPlain = 0,
    LoadMasked = 1,
    LoadFiltered = 2,
};

class Strip {
public:
    Strip() = default;
    explicit Strip(const QImage& picture);
    Strip(const QImage& picture, int cellWidth, int cellHeight, int firstCell, int cellCount, bool filtered);

    bool IsEmpty() const { return cells.empty(); }
    int CellCount() const { return int(cells.size()); }
    // Width of one cell (0 for an empty strip); a square strip's cells are as high.
    int CellSize() const { return cellWidth; }
    int CellWidth() const { return cellWidth; }
    int CellHeight() const { return cellHeight; }
    bool IsFiltered() const { return filtered; }
    // The cell's picture, or a null picture when the strip has no such cell.
    QImage Cell(int index) const;

private:
    int cellWidth = 0;
    int cellHeight = 0;
    bool filtered = false;
    std::vector<QImage> cells;
};

}  // namespace draw
