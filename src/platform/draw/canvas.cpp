#include "platform/draw/canvas.h"

#include "platform/draw/strip.h"

#include <algorithm>
#include <cmath>

namespace draw {
namespace {

Canvas* current = nullptr;

int Clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : back(width, height, QImage::Format_RGBA8888)
    , front(width, height, QImage::Format_RGBA8888)
{
    back.fill(Qt::black);
    front.fill(Qt::black);
}

void Canvas::SetColour(int r, int g, int b)
{
    red = Clamp255(r);
    green = Clamp255(g);
    blue = Clamp255(b);
}

void Canvas::SetAlpha(float a)
{
    alpha = a;
}

void Canvas::SetBlend(Blend mode)
{
    blend = mode;
}

void Canvas::SetScale(float x, float y)
{
    scaleX = x;
    scaleY = y;
}

void Canvas::Clear()
{
    back.fill(Qt::black);
}

void Canvas::DrawPicture(const QImage& picture, float x, float y)
{
    if (picture.isNull() || scaleX <= 0 || scaleY <= 0)
        return;
    const QImage src
        = picture.format() == QImage::Format_RGBA8888 ? picture : picture.convertToFormat(QImage::Format_RGBA8888);
    const int left = int(std::floor(x));
    const int top = int(std::floor(y));
    const int w = int(std::lround(src.width() * scaleX));
    const int h = int(std::lround(src.height() * scaleY));
    // Clipped to the buffer.
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min(left + w, back.width());
    const int y1 = std::min(top + h, back.height());
    const float weight = std::clamp(alpha, 0.0f, 1.0f);
    for (int py = y0; py < y1; ++py) {
        // Nearest sample of the (possibly scaled) source row.
        const int sy = std::min(int((py - top) / scaleY), src.height() - 1);
        const uchar* s = src.constScanLine(sy);
        uchar* d = back.scanLine(py);
        for (int px = x0; px < x1; ++px) {
            const int sx = std::min(int((px - left) / scaleX), src.width() - 1);
            const uchar* sp = s + sx * 4;
            if (sp[3] == 0)
                continue;  // alpha 0 is never drawn
            const int r = sp[0] * red / 255;
            const int g = sp[1] * green / 255;
            const int b = sp[2] * blue / 255;
            uchar* dp = d + px * 4;
            if (blend == Blend::Solid) {
                dp[0] = uchar(r);
                dp[1] = uchar(g);
                dp[2] = uchar(b);
                dp[3] = 255;
            } else {
                const float a = sp[3] / 255.0f * weight;
                dp[0] = uchar(std::lround(r * a + dp[0] * (1 - a)));
                dp[1] = uchar(std::lround(g * a + dp[1] * (1 - a)));
                dp[2] = uchar(std::lround(b * a + dp[2] * (1 - a)));
                dp[3] = 255;
            }
        }
    }
}

void Canvas::DrawStripCell(const Strip& strip, int cell, float x, float y)
{
    DrawPicture(strip.Cell(cell), x, y);
}

void Canvas::Present()
{
    front = back.copy();
    if (presentListener)
        presentListener();
}

void Canvas::SetPresentListener(std::function<void()> listener)
{
    presentListener = std::move(listener);
}

void MakeCurrent(Canvas* canvas)
{
    current = canvas;
}

Canvas* CurrentCanvas()
{
    return current;
}

}  // namespace draw
