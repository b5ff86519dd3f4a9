// Encoders for test pictures, so each case builds exactly the colour type,
// depth and layout it exercises.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace io_test {

struct PngSpec {
    int width = 1;
    int height = 1;
    int colourType = 2;  // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;     // packed rows as the colour type and depth store them
    std::vector<uint8_t> palette;  // RGB triples for palette pictures
    std::vector<uint8_t> trns;     // tRNS chunk payload
};

PngSpec MakePng(int width, int height, int colourType, int bitDepth, std::vector<uint8_t> rows, bool interlaced = false,
                std::vector<uint8_t> palette = {}, std::vector<uint8_t> trns = {});
QByteArray EncodePng(const PngSpec& spec);

// components: 1 grey, 3 RGB, 4 CMYK (stored the Adobe way, 255 = no ink).
QByteArray EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality = 95);

// Replaces a PNG's IHDR width and height and mends the chunk's CRC.
QByteArray WithPngSize(QByteArray png, uint32_t width, uint32_t height);
// Replaces a baseline JPEG's frame width and height.
QByteArray WithJpegSize(QByteArray jpeg, uint16_t width, uint16_t height);

}  // namespace io_test
