#pragma once
// Pictures shaped like the hostile station logos seen in the wild, and plain JPEG and
// PNG encoders for pictures a test makes itself.
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <vector>

namespace testsupport {

// components: 1 grey, 3 RGB, 4 CMYK (stored the Adobe way, 255 = no ink); samples row
// after row. Progressive files have libjpeg's simple progression of scans.
QByteArray EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality = 95,
                      bool progressive = false);

// A grey progressive JPEG of that size whose last scan (a refinement over every
// block) is repeated `repeats` more times: each repeat makes the decoder walk every
// block once more, while the file grows by a few bytes.
QByteArray ProgressiveJpegWithRepeatedScan(int width, int height, int repeats);

// The 41-byte PNG: signature, a 1 x 1 IHDR, then the header of a chunk of that type
// declaring `declaredLength` bytes that never come.
QByteArray PngDeclaringHugeChunk(const char type[4], uint32_t declaredLength = 0x7fffffff);

// The image as PNG bytes.
QByteArray PngOf(const QImage& image);

}  // namespace testsupport
