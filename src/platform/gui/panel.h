#pragma once
// Panels: plain, active (reports the mouse), or active with a sunken border. A panel
// may show a picture in one of the picture modes.
#include "platform/gui/gadget.h"

#include <QImage>

namespace gui {

enum class PanelKind {
    Plain,
    Active,  // reports mouse events and takes the keyboard focus
    Sunken,  // active, with a sunken border
};

enum class PictureMode {
    Tiled = 0,      // repeated from the top-left corner
    Centred = 1,    // at its own size, centred
    Fit = 2,        // fitted inside keeping its aspect ratio, centred; never enlarged, so it stays crisp
    Stretched = 3,  // stretched to fill the panel
    TopLeft = 4,    // at its own size from the top-left corner, cut at the panel's edges
};

class Panel : public Gadget {
public:
    Panel(Gadget* parent, const QString& name, const QRect& rect, PanelKind panelKind = PanelKind::Plain);

    // A null picture removes the picture.
    void SetPicture(const QImage& picture, PictureMode mode);
    void ClearPicture();
    const QImage& Picture() const;
    PanelKind Kind() const { return kind; }

private:
    PanelKind kind;
};

// Where a picture of that size lands in a panel of that size, by mode (tiling aside).
QRect PictureTarget(const QSize& picture, const QSize& panel, PictureMode mode);

}  // namespace gui
