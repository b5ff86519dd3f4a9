#pragma once
// The software canvas: an RGBA8 back buffer that the drawing operations write, and a
// front buffer (RGB32) that the screen shows. Present copies the back buffer to the front and
// tells the listener (the canvas gadget) which pixels changed; the back buffer keeps its pixels.
//
// Guarantees:
// - The drawing state (colour, alpha, blend mode, scale) lasts across calls, frames and
//   styles until it is set again. Initially: colour white (255, 255, 255), alpha 1.0,
//   blend solid, scale 1 x 1.
// - Every operation is clipped to the buffer; a source pixel of alpha 0 is never drawn;
//   the back buffer stays opaque (every written pixel has alpha 255).
// - Non-finite coordinates or sizes draw nothing.
//
// Rasterisation of fractional coordinates (pixel centres): a rectangle (x, y, w, h)
// covers pixel (px, py) when x <= px + 0.5 < x + w and y <= py + 0.5 < y + h; a negative
// height (or width) extends upward (leftward) from y (x). A picture drawn at (x, y)
// covers the same pixels as the rectangle of its scaled size there; each pixel samples
// the source at its centre (nearest, or bilinear for a filtered picture drawn scaled).
// A line runs between the pixels holding its two end points (floor of each
// coordinate), both included.
#include "platform/draw/pixel_rows.h"

#include <QImage>

#include <array>
#include <functional>
#include <limits>
#include <vector>

namespace draw {

class Strip;

inline constexpr int CanvasWidth = 274;
inline constexpr int CanvasHeight = 87;

enum class Blend {
    Solid,  // the drawn pixel replaces the canvas pixel
    Alpha,  // mixed in with weight pixel alpha x alpha
};

enum class Sampling {
    Nearest,
    Filtered,  // bilinear when drawn at a scale other than 1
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
    // A rectangle in the current colour (see the rasterisation rule above).
    void FillRect(float x, float y, float width, float height);
    // A line in the current colour, both end pixels included.
    void DrawLine(float x1, float y1, float x2, float y2);
    // A picture with its top-left corner at (x, y), each pixel's colour multiplied by
    // the current colour / 255, scaled by the current scale.
    void DrawPicture(const QImage& picture, float x, float y, Sampling sampling = Sampling::Filtered);
    // Cell k of a strip (scaled, tinted); a cell the strip does not have draws nothing.
    void DrawStripCell(const Strip& strip, int cell, float x, float y);
    // A pixmap unscaled (tinted like a picture).
    void DrawPixmap(const QImage& pixmap, float x, float y);
    // A copy of a rectangle of the back buffer (clipped to it).
    QImage Grab(int x, int y, int width, int height) const;

    void Present();
    void SetPresentListener(std::function<void()> listener);
    // The pixels the last Present changed on the front buffer (empty when none did), so
    // that the screen repaints only those.
    QRect ChangedArea() const { return changedArea; }

    const QImage& BackBuffer() const { return back; }
    const QImage& FrontBuffer() const { return front; }

private:
    struct Span {
        int x0, y0, x1, y1;  // covered pixels, x1 and y1 exclusive, clipped
    };
    // A source column of a filtered picture drawn scaled: its two texels and their weights.
    struct Tap {
        int first, second;
        float toFirst, toSecond;
    };
    bool Cover(float x, float y, float w, float h, Span& span) const;
    // The back buffer's first row; rows follow at its bytes per line.
    uchar* BackRows();
    // The current colour at the current blend, a mix weight in 1/256 steps.
    void PutPixel(uchar* dp, int weight) const;
    void DrawScaled(const QImage& src, float x, float y, float sx, float sy, Sampling sampling);
    void DrawUnscaled(const QImage& src, float x, float y, const Span& span);
    void DrawNearest(const QImage& src, float x, float y, float sx, float sy, const Span& span);
    void DrawBilinear(const QImage& src, float x, float y, float sx, float sy, const Span& span);
    // Source pixels (RGBA8888) onto a row of the back buffer, tinted (when asked) and
    // blended as the drawing state says; a pixel of alpha 0 leaves the canvas as it is.
    void DrawRow(const uchar* from, uchar* to, int pixels, bool tint);
    bool Tinted() const;
    const QImage& TintedPicture(const QImage& src);
    // A span of a row in the current colour at the current blend.
    void FillSpan(uchar* d, int pixels, int weight) const;
    const AlphaWeights& CurrentAlphaWeights();
    // A picture's texels as floats, for bilinear sampling: red, green, blue and 1 per texel
    // (four floats), and the alphas apart, row by row.
    struct FloatTexels {
        qint64 key = 0;
        QSize size;
        std::vector<float> colours;
        std::vector<float> alphas;
    };
    const FloatTexels& FloatTexelsOf(const QImage& picture);

    QRect CopyChangesToFront();

    QImage back;
    QImage presented;  // the back buffer as last presented, to find what changed
    QImage front;
    QRect changedArea;
    int red = 255;
    int green = 255;
    int blue = 255;
    float alpha = 1.0f;
    Blend blend = Blend::Solid;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::function<void()> presentListener;
    // Rows of the canvas's width for the drawing operations' work.
    std::vector<quint32> gathered;
    std::vector<quint32> tinted;
    std::vector<quint16> weightRow;
    std::vector<int> columns;
    std::vector<Tap> columnTaps;
    AlphaWeights alphaWeights{};
    float alphaWeightsFor = std::numeric_limits<float>::quiet_NaN();  // the alpha they were made for
    QImage tintedPicture;  // the last picture tinted whole, with its source and colour
    qint64 tintedKey = 0;
    std::array<int, 3> tintedColour{};
    FloatTexels floatTexels;
};

// A vertically flipped copy.
QImage Flipped(const QImage& pixmap);

}  // namespace draw
