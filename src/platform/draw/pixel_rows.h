#pragma once
// The software canvas's work on rows of RGBA8888 pixels (the bytes R, G, B, A in memory
// order), in integer arithmetic over whole rows, in blocks of a fixed size that the
// compiler turns into vector instructions.
//
// A mix weight w counts in 1/256 steps (0 keeps the target, 256 replaces it): each channel
// becomes (source x w + target x (256 - w) + 128) >> 8. Every term of that sum fits in
// 16 bits (at most 255 x 256 + 128), which is what lets a vector hold eight channels.
// The rows written are opaque targets: their alpha stays (or becomes) 255.
#include <QRgb>
#include <QtGlobal>

#include <array>

namespace draw {

// A weight of 0..1 in 1/256 steps, rounded; outside 0..1 it is clamped (NaN counts as 0).
int MixWeight(float weight);
// The mix weights of a pixel of each source alpha 0..255 at an overall weight: its three
// colour channels' MixWeight(a / 255 x weight), so alpha 0 always weighs 0, and its alpha
// channel's 0 (it stays 255), as four 16-bit lanes in memory order.
using AlphaWeights = std::array<quint64, 256>;
AlphaWeights AlphaWeightsAt(float weight);

// Every pixel of the row becomes the opaque colour.
void FillRowSolid(uchar* row, int pixels, int red, int green, int blue);
// Every pixel of the row is mixed with the colour at weight w (0..256).
void FillRowMixed(uchar* row, int pixels, int red, int green, int blue, int w);
// Each colour channel multiplied by its tint / 255 (exact, rounded down); alpha is kept.
void TintRow(const uchar* __restrict from, uchar* __restrict to, int pixels, int red, int green, int blue);
// Whether every pixel has alpha 255.
bool IsOpaqueRow(const quint32* row, int pixels);
// Every pixel of alpha above 0 copied as an opaque one; the others leave the target.
void CopyVisiblePixels(const quint32* __restrict from, quint32* __restrict to, int pixels);
// Every pixel mixed in at the weight its alpha has in `weights`; `scratch` holds 4 x
// pixels weights.
void MixRowByAlpha(const uchar* __restrict from, uchar* __restrict to, int pixels, const AlphaWeights& weights,
                   quint16* __restrict scratch);
// Opaque RGBA8888 pixels to the screen's RGB32 (0xffRRGGBB words).
void ConvertToRgb32(const quint32* __restrict from, QRgb* __restrict to, int pixels);

}  // namespace draw
