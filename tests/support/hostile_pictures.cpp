#include "support/hostile_pictures.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>

namespace testsupport {
namespace {

void PutBigEndian32(QByteArray& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
}

}  // namespace

QByteArray EncodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality,
                      bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

QByteArray ProgressiveJpegWithRepeatedScan(int width, int height, int repeats)
{
    // Flat grey: every AC coefficient is 0, so a refinement scan is a few bytes of
    // end-of-band runs however many blocks it walks.
    QByteArray jpeg = EncodeJpeg(width, height, 1, std::vector<uint8_t>(size_t(width) * size_t(height), 128), 95, true);
    // Entropy-coded data stuffs every 0xFF with 0x00, so the last FF DA is the last
    // scan's start of scan, and the scan runs to the end-of-image marker.
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    return jpeg.left(end) + scan.repeated(repeats) + jpeg.mid(end);
}

QByteArray PngDeclaringHugeChunk(const char type[4], uint32_t declaredLength)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    PutBigEndian32(ihdr, 1);                       // width
    PutBigEndian32(ihdr, 1);                       // height
    ihdr.append(QByteArray("\x08\x02\0\0\0", 5));  // 8-bit RGB, no interlace
    PutBigEndian32(png, 13);
    png += ihdr;
    PutBigEndian32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))));
    PutBigEndian32(png, declaredLength);
    png.append(type, 4);
    return png;
}

QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace testsupport
