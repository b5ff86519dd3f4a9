#include "platform/draw/pixel_rows.h"

#include <algorithm>
#include <cstring>

namespace draw {
namespace {

// Four pixels of four channels: one block of the byte loops, eight pixels for the word
// loops. The loops over a block have a fixed count, which the compiler vectorises even
// at -O2; the pixels after the last whole block go one by one through the same formula.
constexpr int Channels = 4;
constexpr int BlockPixels = 4;
constexpr int BlockBytes = BlockPixels * Channels;
constexpr int WordBlock = 8;
constexpr int AlphaChannel = 3;
constexpr int FullWeight = 256;
constexpr quint16 Half = 128;

// RGBA8888 pixels as 32-bit words: the alpha byte's place depends on the byte order.
constexpr quint32 AlphaBits = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0xff000000u : 0x000000ffu;

// (x + 1 + (x >> 8)) >> 8 is x / 255 rounded down for every x up to 255 x 255.
inline uchar DivideBy255(quint16 x)
{
    return uchar(quint16(x + 1 + (x >> 8)) >> 8);
}

inline uchar Mix(uchar from, uchar to, quint16 w)
{
    return uchar(quint16(quint16(from * w) + quint16(to * quint16(FullWeight - w)) + Half) >> 8);
}

// target = (add + target x keep) >> 8, with add and keep per channel.
inline uchar MixConstant(uchar to, quint16 add, quint16 keep)
{
    return uchar(quint16(add + quint16(to * keep)) >> 8);
}

// A source pixel of alpha above 0 as an opaque one, else the target pixel: no branch.
inline quint32 VisiblePixel(quint32 from, quint32 to)
{
    const quint32 alphaBits = from & AlphaBits;
    const quint32 visible = 0u - ((alphaBits | (0u - alphaBits)) >> 31);  // all ones unless alpha is 0
    return ((from | AlphaBits) & visible) | (to & ~visible);
}

inline QRgb Rgb32(quint32 p)
{
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        return 0xff000000u | (p & 0x0000ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
    else
        return 0xff000000u | (p >> 8);
}

// Hands the start of each block of a row of at least one block to `block`; a row that
// does not end on a block's end ends with a block that overlaps the one before it. Only
// for operations that a second run over a pixel leaves as the first left it (those that
// write a target from a source alone, or keep what they wrote).
template <int Block, typename Op> inline void ForEachBlock(int pixels, Op block)
{
    int i = 0;
    for (; i + Block <= pixels; i += Block)
        block(i);
    if (i < pixels)
        block(pixels - Block);
}

}  // namespace

int MixWeight(float weight)
{
    if (!(weight > 0.0f))
        return 0;
    // Weights are positive: adding a half and truncating is the rounding every picture
    // was drawn with, kept bit for bit.
    return int(std::min(weight, 1.0f) * 256.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

AlphaWeights AlphaWeightsAt(float weight)
{
    AlphaWeights weights;
    for (int a = 0; a < 256; ++a) {
        const quint16 w = quint16(MixWeight(a / 255.0f * weight));
        const quint16 lanes[Channels] = {w, w, w, 0};
        std::memcpy(&weights[a], lanes, sizeof lanes);
    }
    return weights;
}

void FillRowSolid(uchar* row, int pixels, int red, int green, int blue)
{
    const uchar pixel[Channels] = {uchar(red), uchar(green), uchar(blue), 255};
    quint32 word;
    std::memcpy(&word, pixel, sizeof word);
    std::fill_n(reinterpret_cast<quint32*>(row), pixels, word);
}

void FillRowMixed(uchar* row, int pixels, int red, int green, int blue, int w)
{
    // Colour x w + 128 and 256 - w per channel; the alpha channel gives 255 whatever it held.
    const quint16 keep = quint16(FullWeight - w);
    const quint16 add[Channels]
        = {quint16(red * w + Half), quint16(green * w + Half), quint16(blue * w + Half), quint16(255 << 8)};
    const quint16 keeps[Channels] = {keep, keep, keep, 0};
    quint16 addBlock[BlockBytes], keepBlock[BlockBytes];
    for (int k = 0; k < BlockBytes; ++k) {
        addBlock[k] = add[k % Channels];
        keepBlock[k] = keeps[k % Channels];
    }
    int i = 0;
    for (; i + BlockPixels <= pixels; i += BlockPixels) {
        uchar* p = row + i * Channels;
        for (int k = 0; k < BlockBytes; ++k)
            p[k] = MixConstant(p[k], addBlock[k], keepBlock[k]);
    }
    for (; i < pixels; ++i)
        for (int k = 0; k < Channels; ++k)
            row[i * Channels + k] = MixConstant(row[i * Channels + k], add[k], keeps[k]);
}

void TintRow(const uchar* __restrict from, uchar* __restrict to, int pixels, int red, int green, int blue)
{
    const quint16 tint[Channels] = {quint16(red), quint16(green), quint16(blue), 255};
    if (pixels < BlockPixels) {
        for (int b = 0; b < pixels * Channels; ++b)
            to[b] = DivideBy255(quint16(from[b] * tint[b % Channels]));
        return;
    }
    quint16 tintBlock[BlockBytes];
    for (int k = 0; k < BlockBytes; ++k)
        tintBlock[k] = tint[k % Channels];
    const auto block = [&tintBlock](const uchar* __restrict f, uchar* __restrict t) {
        for (int k = 0; k < BlockBytes; ++k)
            t[k] = DivideBy255(quint16(f[k] * tintBlock[k]));
    };
    ForEachBlock<BlockPixels>(pixels, [&](int i) { block(from + i * Channels, to + i * Channels); });
}

bool IsOpaqueRow(const quint32* row, int pixels)
{
    quint32 all = AlphaBits;
    if (pixels < WordBlock) {
        for (int i = 0; i < pixels; ++i)
            all &= row[i];
    } else {
        ForEachBlock<WordBlock>(pixels, [row, &all](int i) {
            for (int k = 0; k < WordBlock; ++k)
                all &= row[i + k];
        });
    }
    return (all & AlphaBits) == AlphaBits;
}

void CopyVisiblePixels(const quint32* __restrict from, quint32* __restrict to, int pixels)
{
    // Blocks of one vector: strip cells are a few pixels wide.
    if (pixels < BlockPixels) {
        for (int i = 0; i < pixels; ++i)
            to[i] = VisiblePixel(from[i], to[i]);
        return;
    }
    const auto block = [](const quint32* __restrict f, quint32* __restrict t) {
        for (int k = 0; k < BlockPixels; ++k)
            t[k] = VisiblePixel(f[k], t[k]);
    };
    ForEachBlock<BlockPixels>(pixels, [&](int i) { block(from + i, to + i); });
}

namespace {

// Every pixel mixed in at the same lane weights.
void MixRowAtWeight(const uchar* __restrict from, uchar* __restrict to, int pixels, quint64 laneWeights)
{
    quint16 lanes[Channels];
    std::memcpy(lanes, &laneWeights, sizeof lanes);
    quint16 weightBlock[BlockBytes];
    for (int k = 0; k < BlockBytes; ++k)
        weightBlock[k] = lanes[k % Channels];
    const int bytes = pixels * Channels;
    int b = 0;
    for (; b + BlockBytes <= bytes; b += BlockBytes)
        for (int k = 0; k < BlockBytes; ++k)
            to[b + k] = Mix(from[b + k], to[b + k], weightBlock[k]);
    for (; b < bytes; ++b)
        to[b] = Mix(from[b], to[b], lanes[b % Channels]);
}

}  // namespace

void MixRowByAlpha(const uchar* __restrict from, uchar* __restrict to, int pixels, const AlphaWeights& weights,
                   quint16* __restrict scratch)
{
    if (IsOpaqueRow(reinterpret_cast<const quint32*>(from), pixels)) {
        MixRowAtWeight(from, to, pixels, weights[255]);
        return;
    }
    // The weights first, one look-up per pixel, then the mix over whole blocks.
    for (int i = 0; i < pixels; ++i)
        std::memcpy(scratch + i * Channels, &weights[from[i * Channels + AlphaChannel]], sizeof(quint64));
    const int bytes = pixels * Channels;
    int b = 0;
    for (; b + BlockBytes <= bytes; b += BlockBytes)
        for (int k = 0; k < BlockBytes; ++k)
            to[b + k] = Mix(from[b + k], to[b + k], scratch[b + k]);
    for (; b < bytes; ++b)
        to[b] = Mix(from[b], to[b], scratch[b]);
}

void ConvertToRgb32(const quint32* __restrict from, QRgb* __restrict to, int pixels)
{
    if (pixels < WordBlock) {
        for (int i = 0; i < pixels; ++i)
            to[i] = Rgb32(from[i]);
        return;
    }
    const auto block = [](const quint32* __restrict f, QRgb* __restrict t) {
        for (int k = 0; k < WordBlock; ++k)
            t[k] = Rgb32(f[k]);
    };
    ForEachBlock<WordBlock>(pixels, [&](int i) { block(from + i, to + i); });
}

}  // namespace draw
