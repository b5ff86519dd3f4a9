/*
 * Chooses a decoder by a picture's leading bytes, reads picture files from disk under a byte cap,
 * and copies decoded pictures into QImage. The size check and the magenta mask here are shared
 * rules that both decoders call. A file-level flag holds the mask default that PictureOptions
 * takes when it is built.
 */
#include "platform/io/picture.h"

#include "platform/io/file_read.h"
#include "platform/io/io_logging.h"
#include "platform/io/jpeg_decode.h"
#include "platform/io/png_decode.h"

#include <algorithm>
#include <cstring>

namespace io {
namespace {

// A 4096 x 4096 picture compresses to far less than this.
constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;

bool magentaMaskForLoads = false;

}  // namespace

void SetMagentaMaskForLoads(bool on)
{
    magentaMaskForLoads = on;
}

bool MagentaMaskForLoads()
{
    return magentaMaskForLoads;
}

bool IsAcceptedPictureSize(uint64_t width, uint64_t height, const PictureOptions& options)
{
    // A negative maxWidth or maxHeight clamps to 0 and refuses everything. The product is taken
    // only after both sides pass the 4096 cap, so it cannot overflow. For example, 5000 x 10 fails
    // on its width even when maxPixels would allow 50,000.
    const bool accepted = width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width <= uint64_t(std::max(options.maxWidth, 0)) && height <= uint64_t(std::max(options.maxHeight, 0))
        && width * height <= options.maxPixels;
    if (!accepted)
        qCDebug(lcIo, "picture of %llu x %llu refused: beyond %d x %d or %llu pixels", qulonglong(width),
                qulonglong(height), std::min(options.maxWidth, kMaxPictureSide),
                std::min(options.maxHeight, kMaxPictureSide), qulonglong(options.maxPixels));
    return accepted;
}

void ApplyMagentaMask(Picture& picture)
{
    // Steps one pixel at a time; the i + 3 bound keeps each four-byte read inside the buffer, so a
    // trailing partial pixel is left alone.
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += kPictureChannels) {
        uint8_t* p = &picture.pixels[i];
        if (p[0] == 255 && p[1] == 0 && p[2] == 255)
            p[3] = 0;
    }
}

std::optional<Picture> DecodePicture(QByteArrayView bytes, const PictureOptions& options)
{
    if (LooksLikePng(bytes))
        return DecodePng(bytes, options);
    if (LooksLikeJpeg(bytes))
        return DecodeJpeg(bytes, options);
    qCDebug(lcIo, "picture of %lld bytes refused: neither PNG nor JPEG", qlonglong(bytes.size()));
    return std::nullopt;
}

std::optional<Picture> LoadPictureFile(const QString& path, const PictureOptions& options)
{
    const std::optional<QByteArray> bytes = ReadFileCapped(path, kMaxPictureFileBytes);
    std::optional<Picture> picture = bytes ? DecodePicture(*bytes, options) : std::nullopt;
    if (!picture)
        qCDebug(lcIo, "picture file %s not loaded", qUtf8Printable(path));
    return picture;
}

QImage ToQImage(const Picture& picture)
{
    // A buffer that does not match width x height x 4 gives a null image instead of a copy that
    // reads past its end.
    if (picture.IsNull()
        || picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height * kPictureChannels)
        return QImage();
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    if (image.isNull())
        return image;
    const size_t rowBytes = static_cast<size_t>(picture.width) * kPictureChannels;
    // Each row goes through scanLine rather than one block copy, so the copy does not assume the
    // QImage rows are contiguous.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + rowBytes * y, rowBytes);
    return image;
}

}  // namespace io
