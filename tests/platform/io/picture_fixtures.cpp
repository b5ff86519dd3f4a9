/*
 * Builds PNG and JPEG byte streams for the picture tests. MakePng only fills a PngSpec, and
 * EncodePng drives libpng's writer over that spec into a QByteArray through a write callback, so
 * no file is ever touched. EncodeJpeg hands its arguments straight to the shared test support
 * encoder. WithPngSize and WithJpegSize take pictures that are already encoded and rewrite the
 * size fields in their headers, so oversized or forged sizes can be tested without building large
 * pictures.
 */
#include "picture_fixtures.h"

#include "support/hostile_pictures.h"

#include <png.h>
#include <zlib.h>

namespace io_test {
namespace {

// libpng's write callback: the I/O pointer is the QByteArray that EncodePng registers with
// png_set_write_fn, and each chunk of output is appended to it.
void AppendToArray(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// The output is held in memory, so there is nothing to flush.
void NoFlush(png_structp) { }

// Writes the value most significant byte first, as PNG stores it; for example, 4096 becomes 00 00
// 10 00 at bytes at..at+3.
void PutBigEndian32(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

}  // namespace

PngSpec MakePng(int width, int height, int colourType, int bitDepth, std::vector<uint8_t> rows, bool interlaced,
                std::vector<uint8_t> palette, std::vector<uint8_t> trns)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colourType = colourType;
    spec.bitDepth = bitDepth;
    spec.interlaced = interlaced;
    spec.rows = std::move(rows);
    spec.palette = std::move(palette);
    spec.trns = std::move(trns);
    return spec;
}

QByteArray EncodePng(const PngSpec& spec)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On any libpng error, control jumps back here; the struct is freed and an empty array is
    // returned, which the callers test with isEmpty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToArray, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    // Palette bytes are taken three at a time as RGB, and one or two trailing bytes that do not
    // complete a triple are dropped.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        colours.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_color_16 trnsColour{};
    if (!spec.trns.empty()) {
        // A palette picture's tRNS holds one alpha per palette index. Other types get a single
        // transparent colour: grey uses trns[0], and RGB uses the first three bytes, with 0 where
        // a byte is missing.
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
        } else {
            trnsColour.gray = spec.trns[0];
            trnsColour.red = spec.trns[0];
            trnsColour.green = spec.trns.size() > 1 ? spec.trns[1] : 0;
            trnsColour.blue = spec.trns.size() > 2 ? spec.trns[2] : 0;
            png_set_tRNS(png, info, nullptr, 0, &trnsColour);
        }
    }
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Each row pointer starts rowBytes after the one before, so spec.rows must hold height ×
    // rowBytes bytes; a 2-pixel 1-bit grey row is 1 byte. png_write_image runs the interlace
    // passes itself.
    std::vector<png_bytep> rows(spec.height);
    for (int y = 0; y < spec.height; ++y)
        rows[y] = const_cast<png_bytep>(spec.rows.data() + rowBytes * y);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

QByteArray EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality)
{
    return testsupport::EncodeJpeg(width, height, components, samples, quality);
}

QByteArray WithPngSize(QByteArray png, uint32_t width, uint32_t height)
{
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
    constexpr qsizetype kType = 12, kWidth = 16, kHeight = 20, kCrc = 29;
    PutBigEndian32(png, kWidth, width);
    PutBigEndian32(png, kHeight, height);
    // The CRC covers the chunk type and IHDR's 13 data bytes, which is 17 bytes from offset 12,
    // and is stored right after them at 12 + 4 + 13 = 29.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + kType), 17);
    PutBigEndian32(png, kCrc, static_cast<uint32_t>(crc));
    return png;
}

QByteArray WithJpegSize(QByteArray jpeg, uint16_t width, uint16_t height)
{
    // Only the first baseline frame marker is patched; a JPEG without one, such as a progressive
    // JPEG, gives an empty array. The frame header stores the height before the width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    if (frame < 0)
        return {};
    // Marker (2), length (2), precision (1), then height and width.
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width);
    return jpeg;
}

}  // namespace io_test
