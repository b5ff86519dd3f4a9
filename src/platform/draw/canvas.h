#pragma once
// The software canvas: an RGBA8 back buffer that the drawing operations write, and a
// front buffer that the screen shows. Present copies the back buffer to the front and
// tells the listener (the canvas gadget) to repaint; the back buffer keeps its pixels.
//
// The drawing state (colour, alpha, blend mode, scale) lasts across calls and frames
// until it is set again. Every operation is clipped to the buffer, and a source pixel
// of alpha 0 is never drawn.
#include <QImage>
#include <functional>

namespace draw {

class Strip;

inline constexpr int CanvasWidth = 274;
inline constexpr int CanvasHeight = 87;

enum class Blend {
    Solid,  // the drawn pixel replaces the canvas pixel
    Alpha,  // mixed in with weight pixel alpha x alpha
};

class Canvas {
public:
    explicit Canvas(int width = CanvasWidth, int height = CanvasHeight);

    int Width() const { return back.width(); }
    int Height() const { return back.height(); }

    // Each component is clamped to 0..255.
    void SetColour(int red, int green, int blue);
    void SetAlpha(float alpha);
    void SetBlend(Blend mode);
    void SetScale(float x, float y);

    // The back buffer to opaque black.
    void Clear();
    // A picture with its top-left corner at (x, y), each pixel's colour multiplied by
    // the current colour / 255, scaled by the current scale.
    void DrawPicture(const QImage& picture, float x, float y);
    // Cell k of a strip; a cell the strip does not have draws nothing.
    void DrawStripCell(const Strip& strip, int cell, float x, float y);

    void Present();
    void SetPresentListener(std::function<void()> listener);

    const QImage& BackBuffer() const { return back; }
    const QImage& FrontBuffer() const { return front; }

private:
    QImage back;
    QImage front;
    int red = 255;
    int green = 255;
    int blue = 255;
    float alpha = 1.0f;
    Blend blend = Blend::Solid;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::function<void()> presentListener;
};

// The canvas that drawing sequences work on ("make the canvas current").
void MakeCurrent(Canvas* canvas);
Canvas* CurrentCanvas();

}  // namespace draw
