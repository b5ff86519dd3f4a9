#include "platform/draw/canvas.h"

#include "platform/draw/pixel_rows.h"
#include "platform/draw/strip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace draw {
namespace {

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

// Rows from this many pixels are first checked for a plain copy: for shorter ones the
// check costs more than it saves.
constexpr int OpaqueCheckPixels = 16;

// Half-way rounding of a non-negative value, as std::lround gives it, without its call:
// the difference to the value cut toward zero is exact.
int RoundNonNegative(float v)
{
    const int whole = int(v);
    return whole + (v - float(whole) >= 0.5f ? 1 : 0);
}

// Four lanes of a pixel's channels, or of its four texels' weights. The lanes do the same
// IEEE single-precision steps as four scalars would, so the results are the same.
using Lanes = float __attribute__((vector_size(16)));
using LaneInts = int __attribute__((vector_size(16)));

// A texel's four channels as floats (exact).
Lanes TexelLanes(const uchar* texel)
{
#if defined(__SSE2__)
    int word;
    std::memcpy(&word, texel, sizeof word);
    const __m128i zero = _mm_setzero_si128();
    const __m128i ints = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    return Lanes(_mm_cvtepi32_ps(ints));
#else
    return Lanes{float(texel[0]), float(texel[1]), float(texel[2]), float(texel[3])};
#endif
}

Lanes LoadLanes(const float* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The four texels' colours weighted by weight x alpha, over the sum of those weights,
// each rounded as RoundNonNegative does; alpha the rounded sum. Alpha 0 leaves the colour
// channels unset (such a pixel is not drawn). A texel comes as its red, green and blue
// with 1 in the last lane, and its alpha apart (both exact floats of its bytes).
void FilterTexels(const float* t0, const float* t1, const float* t2, const float* t3, Lanes alphas, Lanes weights,
                  uchar* out)
{
    const Lanes c0 = LoadLanes(t0), c1 = LoadLanes(t1), c2 = LoadLanes(t2), c3 = LoadLanes(t3);
    const Lanes shares = weights * alphas;
    // Red, green and blue weighted by the shares, and in the last lane the shares' sum, in
    // the order of the texels.
    Lanes sum = c0 * shares[0];
    sum += c1 * shares[1];
    sum += c2 * shares[2];
    sum += c3 * shares[3];
    const int alpha = RoundNonNegative(sum[3]);
    out[3] = uchar(alpha);
    if (alpha == 0)
        return;
    const Lanes mean = sum / sum[3];
    const LaneInts whole = __builtin_convertvector(mean, LaneInts);
    const LaneInts up = (mean - __builtin_convertvector(whole, Lanes)) >= 0.5f;  // -1 where it rounds up
    const LaneInts rounded = whole - up;
    out[0] = uchar(rounded[0]);
    out[1] = uchar(rounded[1]);
    out[2] = uchar(rounded[2]);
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
    , gathered(std::size_t(std::max(width, 0)))
    , tinted(gathered.size())
    , weightRow(gathered.size() * 4)
    , columns(gathered.size())
    , columnTaps(gathered.size())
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

uchar* Canvas::BackRows()
{
    return back.bits();
}

void Canvas::PutPixel(uchar* dp, int weight) const
{
    if (blend == Blend::Solid) {
        dp[0] = uchar(red);
        dp[1] = uchar(green);
        dp[2] = uchar(blue);
    } else {
        // Weight in 1/256 steps, rounded: the mix is exact to within one step per channel.
        dp[0] = uchar((red * weight + dp[0] * (256 - weight) + 128) >> 8);
        dp[1] = uchar((green * weight + dp[1] * (256 - weight) + 128) >> 8);
        dp[2] = uchar((blue * weight + dp[2] * (256 - weight) + 128) >> 8);
    }
    dp[3] = 255;
}

void Canvas::FillSpan(uchar* d, int pixels, int weight) const
{
    if (blend == Blend::Solid)
        FillRowSolid(d, pixels, red, green, blue);
    else
        FillRowMixed(d, pixels, red, green, blue, weight);
}

void Canvas::FillRect(float x, float y, float w, float h)
{
    Span s;
    if (!Cover(x, y, w, h, s))
        return;
    const int weight = MixWeight(alpha);
    uchar* rows = BackRows();
    const qsizetype stride = back.bytesPerLine();
    for (int py = s.y0; py < s.y1; ++py)
        FillSpan(rows + py * stride + s.x0 * 4, s.x1 - s.x0, weight);
}

void Canvas::DrawLine(float x1, float y1, float x2, float y2)
{
    if (!Finite(x1, y1, x2, y2))
        return;
    int x = FloorPixel(x1), y = FloorPixel(y1);
    const int ex = FloorPixel(x2), ey = FloorPixel(y2);
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int stepX = x < ex ? 1 : -1, stepY = y < ey ? 1 : -1;
    const int weight = MixWeight(alpha);
    const int width = back.width(), height = back.height();
    const qsizetype stride = back.bytesPerLine();
    uchar* rows = BackRows();
    if (y == ey) {
        // A row: the same pixels as the steps below would visit, as one span.
        const int from = std::max(std::min(x, ex), 0), to = std::min(std::max(x, ex), width - 1);
        if (y >= 0 && y < height && from <= to)
            FillSpan(rows + y * stride + from * 4, to - from + 1, weight);
        return;
    }
    int error = dx + dy;
    for (;;) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            PutPixel(rows + y * stride + x * 4, weight);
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

const AlphaWeights& Canvas::CurrentAlphaWeights()
{
    if (!(alphaWeightsFor == alpha)) {
        alphaWeights = AlphaWeightsAt(alpha);
        alphaWeightsFor = alpha;
    }
    return alphaWeights;
}

void Canvas::DrawRow(const uchar* from, uchar* to, int pixels, bool tint)
{
    if (tint) {
        uchar* tintedRow = reinterpret_cast<uchar*>(tinted.data());
        TintRow(from, tintedRow, pixels, red, green, blue);
        from = tintedRow;
    }
    if (blend == Blend::Alpha)
        MixRowByAlpha(from, to, pixels, CurrentAlphaWeights(), weightRow.data());
    else if (pixels >= OpaqueCheckPixels && IsOpaqueRow(reinterpret_cast<const quint32*>(from), pixels))
        std::memcpy(to, from, std::size_t(pixels) * 4);
    else
        CopyVisiblePixels(reinterpret_cast<const quint32*>(from), reinterpret_cast<quint32*>(to), pixels);
}

bool Canvas::Tinted() const
{
    return red != 255 || green != 255 || blue != 255;
}

// Pictures drawn pixel for pixel (unscaled or nearest) are tinted whole, once per picture
// and colour: the Retro Grid draws one tinted strip cell 17 times a frame.
const QImage& Canvas::TintedPicture(const QImage& src)
{
    const std::array<int, 3> colour{red, green, blue};
    if (tintedKey != src.cacheKey() || tintedColour != colour || tintedPicture.size() != src.size()) {
        tintedPicture = QImage(src.size(), QImage::Format_RGBA8888);
        for (int y = 0; y < src.height(); ++y)
            TintRow(src.constScanLine(y), tintedPicture.scanLine(y), src.width(), red, green, blue);
        tintedKey = src.cacheKey();
        tintedColour = colour;
    }
    return tintedPicture;
}

void Canvas::DrawScaled(const QImage& picture, float x, float y, float sx, float sy, Sampling sampling)
{
    if (picture.isNull() || !(sx > 0) || !(sy > 0))
        return;
    Span s;
    if (!Cover(x, y, picture.width() * sx, picture.height() * sy, s))
        return;
    if (sampling == Sampling::Filtered && !(sx == 1.0f && sy == 1.0f)) {
        DrawBilinear(picture, x, y, sx, sy, s);  // from its float texels, made once
        return;
    }
    const QImage src = AsRgba(picture);
    if (sx == 1.0f && sy == 1.0f)
        DrawUnscaled(src, x, y, s);
    else
        DrawNearest(src, x, y, sx, sy, s);
}

// Each pixel samples the source at its centre: the column depends on x alone, the row on y.
void Canvas::DrawNearest(const QImage& picture, float x, float y, float sx, float sy, const Span& s)
{
    const QImage& src = Tinted() ? TintedPicture(picture) : picture;
    const int sw = src.width(), sh = src.height();
    const int n = s.x1 - s.x0;
    for (int i = 0; i < n; ++i)
        columns[i] = std::clamp(int((s.x0 + i + 0.5f - x) / sx), 0, sw - 1);
    uchar* rows = BackRows();
    const qsizetype stride = back.bytesPerLine();
    for (int py = s.y0; py < s.y1; ++py) {
        const float v = (py + 0.5f - y) / sy;
        const auto* row = reinterpret_cast<const quint32*>(src.constScanLine(std::clamp(int(v), 0, sh - 1)));
        for (int i = 0; i < n; ++i)
            gathered[i] = row[columns[i]];
        DrawRow(reinterpret_cast<const uchar*>(gathered.data()), rows + py * stride + s.x0 * 4, n, false);
    }
}

// The picture's texels as floats, made once per picture: the Retro Grid's flying logo
// samples the same picture in every frame.
const Canvas::FloatTexels& Canvas::FloatTexelsOf(const QImage& picture)
{
    if (floatTexels.key == picture.cacheKey() && floatTexels.size == picture.size())
        return floatTexels;
    const QImage src = AsRgba(picture);
    const int sw = src.width(), sh = src.height();
    const std::size_t count = std::size_t(sw) * std::size_t(sh);
    floatTexels.colours.resize(count * 4);
    floatTexels.alphas.resize(count);
    for (int v = 0; v < sh; ++v) {
        const uchar* row = src.constScanLine(v);
        for (int u = 0; u < sw; ++u) {
            const std::size_t at = std::size_t(v) * std::size_t(sw) + std::size_t(u);
            Lanes lanes = TexelLanes(row + u * 4);
            floatTexels.alphas[at] = lanes[3];
            lanes[3] = 1.0f;
            std::memcpy(floatTexels.colours.data() + at * 4, &lanes, sizeof lanes);
        }
    }
    floatTexels.key = picture.cacheKey();
    floatTexels.size = picture.size();
    return floatTexels;
}

// Bilinear over alpha-weighted colours, so masked texels lend no colour. A result of
// alpha 0 is not drawn.
void Canvas::DrawBilinear(const QImage& src, float x, float y, float sx, float sy, const Span& s)
{
    const FloatTexels& texels = FloatTexelsOf(src);
    const int sw = src.width(), sh = src.height();
    const int n = s.x1 - s.x0;
    for (int i = 0; i < n; ++i) {
        const float u = (s.x0 + i + 0.5f - x) / sx;
        const float fu = std::max(u - 0.5f, 0.0f);
        Tap& tap = columnTaps[i];
        tap.first = std::min(int(fu), sw - 1);
        tap.second = std::min(tap.first + 1, sw - 1);
        tap.toSecond = fu - tap.first;
        tap.toFirst = 1 - tap.toSecond;
    }
    uchar* out = reinterpret_cast<uchar*>(gathered.data());
    uchar* rows = BackRows();
    const qsizetype stride = back.bytesPerLine();
    const bool tint = Tinted();  // of the filtered colours
    for (int py = s.y0; py < s.y1; ++py) {
        const float v = (py + 0.5f - y) / sy;
        const float fv = std::max(v - 0.5f, 0.0f);
        const int v0 = std::min(int(fv), sh - 1), v1 = std::min(v0 + 1, sh - 1);
        const float tv = fv - v0, rest = 1 - tv;
        const float* colours0 = texels.colours.data() + std::size_t(v0) * std::size_t(sw) * 4;
        const float* colours1 = texels.colours.data() + std::size_t(v1) * std::size_t(sw) * 4;
        const float* alphas0 = texels.alphas.data() + std::size_t(v0) * std::size_t(sw);
        const float* alphas1 = texels.alphas.data() + std::size_t(v1) * std::size_t(sw);
        const Lanes rowWeights = {rest, rest, tv, tv};
        for (int i = 0; i < n; ++i) {
            const Tap& tap = columnTaps[i];
            const Lanes columnWeights = {tap.toFirst, tap.toSecond, tap.toFirst, tap.toSecond};
            const Lanes alphas = {alphas0[tap.first], alphas0[tap.second], alphas1[tap.first], alphas1[tap.second]};
            FilterTexels(colours0 + tap.first * 4, colours0 + tap.second * 4, colours1 + tap.first * 4,
                         colours1 + tap.second * 4, alphas, columnWeights * rowWeights, out + i * 4);
        }
        DrawRow(out, rows + py * stride + s.x0 * 4, n, tint);
    }
}

void Canvas::DrawUnscaled(const QImage& picture, float x, float y, const Span& s)
{
    const QImage& src = Tinted() ? TintedPicture(picture) : picture;
    // Pixel px samples the source at floor(px + 0.5 - x), the same for every pixel of a row.
    const int offsetX = int(std::floor(s.x0 + 0.5f - x)) - s.x0;
    const int offsetY = int(std::floor(s.y0 + 0.5f - y)) - s.y0;
    const int sw = src.width(), sh = src.height();
    const int n = s.x1 - s.x0;
    // A span reaching past the source's sides repeats its edge columns.
    const bool inside = s.x0 + offsetX >= 0 && s.x1 - 1 + offsetX < sw;
    uchar* rows = BackRows();
    const qsizetype stride = back.bytesPerLine();
    const uchar* srcRows = src.constBits();
    const qsizetype srcStride = src.bytesPerLine();
    for (int py = s.y0; py < s.y1; ++py) {
        const auto* row = reinterpret_cast<const quint32*>(srcRows + std::clamp(py + offsetY, 0, sh - 1) * srcStride);
        const quint32* from = row + s.x0 + offsetX;
        if (!inside) {
            for (int i = 0; i < n; ++i)
                gathered[i] = row[std::clamp(s.x0 + i + offsetX, 0, sw - 1)];
            from = gathered.data();
        }
        DrawRow(reinterpret_cast<const uchar*>(from), rows + py * stride + s.x0 * 4, n, false);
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
    const uchar* backRows = back.constBits();
    uchar* seenRows = presented.bits();
    uchar* frontRows = front.bits();
    for (int y = 0; y < back.height(); ++y) {
        const uchar* src = backRows + y * back.bytesPerLine();
        uchar* seen = seenRows + y * presented.bytesPerLine();
        if (std::memcmp(src, seen, rowBytes) == 0)
            continue;
        // Two pixels at a time, then the one; the row differs somewhere.
        int first = 0;
        while (first + 2 <= w && std::memcmp(src + first * 4, seen + first * 4, 8) == 0)
            first += 2;
        while (std::memcmp(src + first * 4, seen + first * 4, 4) == 0)
            ++first;
        int last = w - 1;
        while (last >= 1 && std::memcmp(src + (last - 1) * 4, seen + (last - 1) * 4, 8) == 0)
            last -= 2;
        while (std::memcmp(src + last * 4, seen + last * 4, 4) == 0)
            --last;
        auto* shown = reinterpret_cast<QRgb*>(frontRows + y * front.bytesPerLine());
        ConvertToRgb32(reinterpret_cast<const quint32*>(src) + first, shown + first, last - first + 1);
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

}  // namespace draw
