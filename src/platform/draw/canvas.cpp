#include "platform/draw/canvas.h"

#include "platform/draw/strip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace draw {
namespace {

Canvas* current = nullptr;

// Far beyond any canvas, small enough that the int conversion is defined.
constexpr float CoordinateLimit = 1.0e6f;

int Clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

// The first pixel whose centre lies at or after the edge.
int EdgePixel(float edge)
{
    return int(std::ceil(std::clamp(edge - 0.5f, -CoordinateLimit, CoordinateLimit)));
}

int FloorPixel(float v)
{
    return int(std::floor(std::clamp(v, -CoordinateLimit, CoordinateLimit)));
}

bool Finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// RGBA8888 pixels as 32-bit words: the alpha byte's place depends on the byte order.
constexpr quint32 AlphaBits = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0xff000000u : 0x000000ffu;

// A source pixel of alpha above 0 as an opaque one, else the target pixel: no branch.
quint32 VisiblePixel(quint32 from, quint32 to)
{
    const quint32 alphaBits = from & AlphaBits;
    const quint32 visible = 0u - ((alphaBits | (0u - alphaBits)) >> 31);  // all ones unless alpha is 0
    return ((from | AlphaBits) & visible) | (to & ~visible);
}

// Every pixel of alpha above 0 copied as an opaque one, the others left as they are, in
// blocks of a fixed size that the compiler vectorises. Scan lines of 32-bit pictures are
// word-aligned.
void CopyVisiblePixels(const quint32* __restrict from, quint32* __restrict to, int count)
{
    constexpr int Block = 8;
    int i = 0;
    for (; i + Block <= count; i += Block)
        for (int k = 0; k < Block; ++k)
            to[i + k] = VisiblePixel(from[i + k], to[i + k]);
    for (; i < count; ++i)
        to[i] = VisiblePixel(from[i], to[i]);
}

QImage AsRgba(const QImage& picture)
{
    return picture.format() == QImage::Format_RGBA8888 ? picture : picture.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace

Canvas::Canvas(int width, int height)
    : back(width, height, QImage::Format_RGBA8888)
    , presented(width, height, QImage::Format_RGBA8888)
    , front(width, height, QImage::Format_RGB32)
{
    back.fill(Qt::black);
    presented.fill(Qt::black);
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

bool Canvas::Cover(float x, float y, float w, float h, Span& span) const
{
    if (!Finite(x, y, w, h))
        return false;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    span.x0 = std::max(EdgePixel(x), 0);
    span.y0 = std::max(EdgePixel(y), 0);
    span.x1 = std::min(EdgePixel(x + w), back.width());
    span.y1 = std::min(EdgePixel(y + h), back.height());
    return span.x0 < span.x1 && span.y0 < span.y1;
}

void Canvas::PutPixel(uchar* dp, int r, int g, int b, float weight) const
{
    if (blend == Blend::Solid) {
        dp[0] = uchar(r);
        dp[1] = uchar(g);
        dp[2] = uchar(b);
    } else {
        // Weight in 1/256 steps, rounded: the mix is exact to within one step per channel.
        const int a = int(std::clamp(weight, 0.0f, 1.0f) * 256.0f + 0.5f);
        dp[0] = uchar((r * a + dp[0] * (256 - a) + 128) >> 8);
        dp[1] = uchar((g * a + dp[1] * (256 - a) + 128) >> 8);
        dp[2] = uchar((b * a + dp[2] * (256 - a) + 128) >> 8);
    }
    dp[3] = 255;
}

void Canvas::FillRect(float x, float y, float w, float h)
{
    Span s;
    if (!Cover(x, y, w, h, s))
        return;
    for (int py = s.y0; py < s.y1; ++py) {
        uchar* d = back.scanLine(py);
        for (int px = s.x0; px < s.x1; ++px)
            PutPixel(d + px * 4, red, green, blue, alpha);
    }
}

void Canvas::DrawLine(float x1, float y1, float x2, float y2)
{
    if (!Finite(x1, y1, x2, y2))
        return;
    int x = FloorPixel(x1), y = FloorPixel(y1);
    const int ex = FloorPixel(x2), ey = FloorPixel(y2);
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int stepX = x < ex ? 1 : -1, stepY = y < ey ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (x >= 0 && y >= 0 && x < back.width() && y < back.height())
            PutPixel(back.scanLine(y) + x * 4, red, green, blue, alpha);
        if (x == ex && y == ey)
            break;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void Canvas::DrawScaled(const QImage& picture, float x, float y, float sx, float sy, Sampling sampling)
{
    if (picture.isNull() || !(sx > 0) || !(sy > 0))
        return;
    const QImage src = AsRgba(picture);
    Span s;
    if (!Cover(x, y, src.width() * sx, src.height() * sy, s))
        return;
    const float weight = alpha;
    if (sx == 1.0f && sy == 1.0f) {
        DrawUnscaled(src, x, y, s);
        return;
    }
    const bool bilinear = sampling == Sampling::Filtered && (sx != 1.0f || sy != 1.0f);
    const int sw = src.width(), sh = src.height();
    for (int py = s.y0; py < s.y1; ++py) {
        uchar* d = back.scanLine(py);
        const float v = (py + 0.5f - y) / sy;
        for (int px = s.x0; px < s.x1; ++px) {
            const float u = (px + 0.5f - x) / sx;
            int r, g, b, a;
            if (!bilinear) {
                const uchar* sp = src.constScanLine(std::clamp(int(v), 0, sh - 1)) + std::clamp(int(u), 0, sw - 1) * 4;
                r = sp[0], g = sp[1], b = sp[2], a = sp[3];
            } else {
                // Bilinear over alpha-weighted colours, so masked texels lend no colour.
                const float fu = std::max(u - 0.5f, 0.0f), fv = std::max(v - 0.5f, 0.0f);
                const int u0 = std::min(int(fu), sw - 1), v0 = std::min(int(fv), sh - 1);
                const int u1 = std::min(u0 + 1, sw - 1), v1 = std::min(v0 + 1, sh - 1);
                const float tu = fu - u0, tv = fv - v0;
                const uchar* row0 = src.constScanLine(v0);
                const uchar* row1 = src.constScanLine(v1);
                const uchar* taps[4] = {row0 + u0 * 4, row0 + u1 * 4, row1 + u0 * 4, row1 + u1 * 4};
                const float w[4] = {(1 - tu) * (1 - tv), tu * (1 - tv), (1 - tu) * tv, tu * tv};
                float cr = 0, cg = 0, cb = 0, ca = 0;
                for (int i = 0; i < 4; ++i) {
                    const float wa = w[i] * taps[i][3];
                    cr += taps[i][0] * wa;
                    cg += taps[i][1] * wa;
                    cb += taps[i][2] * wa;
                    ca += wa;
                }
                a = int(std::lround(ca));
                if (a == 0)
                    continue;
                r = int(std::lround(cr / ca)), g = int(std::lround(cg / ca)), b = int(std::lround(cb / ca));
            }
            if (a == 0)
                continue;  // alpha 0 is never drawn
            PutPixel(d + px * 4, r * red / 255, g * green / 255, b * blue / 255, a / 255.0f * weight);
        }
    }
}

void Canvas::DrawUnscaled(const QImage& src, float x, float y, const Span& s)
{
    // Pixel px samples the source at floor(px + 0.5 - x), the same for every pixel of a row.
    const int offsetX = int(std::floor(s.x0 + 0.5f - x)) - s.x0;
    const int offsetY = int(std::floor(s.y0 + 0.5f - y)) - s.y0;
    const int sw = src.width(), sh = src.height();
    // Solid and untinted (the logo of most frames): a straight copy of the drawn pixels.
    const bool plainCopy = blend == Blend::Solid && red == 255 && green == 255 && blue == 255;
    for (int py = s.y0; py < s.y1; ++py) {
        const uchar* row = src.constScanLine(std::clamp(py + offsetY, 0, sh - 1));
        uchar* d = back.scanLine(py);
        if (plainCopy && s.x0 + offsetX >= 0 && s.x1 - 1 + offsetX < sw) {
            CopyVisiblePixels(reinterpret_cast<const quint32*>(row) + s.x0 + offsetX,
                              reinterpret_cast<quint32*>(d) + s.x0, s.x1 - s.x0);
            continue;
        }
        for (int px = s.x0; px < s.x1; ++px) {
            const uchar* sp = row + std::clamp(px + offsetX, 0, sw - 1) * 4;
            if (sp[3] == 0)
                continue;  // alpha 0 is never drawn
            PutPixel(d + px * 4, sp[0] * red / 255, sp[1] * green / 255, sp[2] * blue / 255, sp[3] / 255.0f * alpha);
        }
    }
}

void Canvas::DrawPicture(const QImage& picture, float x, float y, Sampling sampling)
{
    DrawScaled(picture, x, y, scaleX, scaleY, sampling);
}

void Canvas::DrawStripCell(const Strip& strip, int cell, float x, float y)
{
    DrawScaled(strip.Cell(cell), x, y, scaleX, scaleY, strip.IsFiltered() ? Sampling::Filtered : Sampling::Nearest);
}

void Canvas::DrawPixmap(const QImage& pixmap, float x, float y)
{
    DrawScaled(pixmap, x, y, 1.0f, 1.0f, Sampling::Nearest);
}

QImage Canvas::Grab(int x, int y, int width, int height) const
{
    const QRect area = QRect(x, y, width, height).intersected(back.rect());
    return area.isEmpty() ? QImage() : back.copy(area);
}

void Canvas::Present()
{
    changedArea = CopyChangesToFront();
    if (presentListener)
        presentListener();
}

// Rows equal to the last presented ones are skipped with one memcmp each; in a changed
// row only the span between its first and last differing pixel is converted.
QRect Canvas::CopyChangesToFront()
{
    QRect changed;
    const int w = back.width();
    const std::size_t rowBytes = std::size_t(w) * 4;
    for (int y = 0; y < back.height(); ++y) {
        const uchar* src = back.constScanLine(y);
        uchar* seen = presented.scanLine(y);
        if (std::memcmp(src, seen, rowBytes) == 0)
            continue;
        int first = 0;
        while (std::memcmp(src + first * 4, seen + first * 4, 4) == 0)
            ++first;
        int last = w - 1;
        while (std::memcmp(src + last * 4, seen + last * 4, 4) == 0)
            --last;
        auto* shown = reinterpret_cast<QRgb*>(front.scanLine(y));
        for (int x = first; x <= last; ++x) {
            const uchar* p = src + x * 4;
            shown[x] = qRgb(p[0], p[1], p[2]);  // the back buffer is opaque
        }
        std::memcpy(seen + first * 4, src + first * 4, std::size_t(last - first + 1) * 4);
        changed |= QRect(first, y, last - first + 1, 1);
    }
    return changed;
}

void Canvas::SetPresentListener(std::function<void()> listener)
{
    presentListener = std::move(listener);
}

QImage Flipped(const QImage& pixmap)
{
    return pixmap.mirrored(false, true);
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
