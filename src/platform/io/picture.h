// A decoded picture: RGBA8 rows top to bottom, straight (not premultiplied)
// alpha, no padding. Decoders refuse pictures wider or higher than
// kMaxPictureSide, or of more pixels than the caller allows, so that a forged
// header cannot demand a huge allocation or minutes of decoding.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace io {

inline constexpr int kMaxPictureSide = 4096;
inline constexpr int kPictureChannels = 4;
inline constexpr uint64_t kMaxPicturePixels = uint64_t(kMaxPictureSide) * kMaxPictureSide;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A

    bool IsNull() const { return width <= 0 || height <= 0; }
};

// The mask colour of every later picture load: while it is on, pixels of exactly
// (255, 0, 255) load as fully transparent. Start-up turns it on with the drawing
// driver.
void SetMagentaMaskForLoads(bool on);
bool MagentaMaskForLoads();

struct PictureOptions {
    // Whether pixels of exactly (255, 0, 255) load as fully transparent; by default
    // what the loads are set to at the moment the options are made.
    bool maskMagenta = MagentaMaskForLoads();
    // Pictures of more pixels are refused; the decoding work a picture may cost
    // (a progressive JPEG's scans) is bounded in proportion.
    uint64_t maxPixels = kMaxPicturePixels;
    // Pictures wider or higher are refused, from the header, before any decoding.
    int maxWidth = kMaxPictureSide;
    int maxHeight = kMaxPictureSide;
};

// Any picture format the loaders read, told apart by its first bytes (not by a
// file name: station logos hold PNG or JPEG bytes under a ".png" name).
std::optional<Picture> DecodePicture(QByteArrayView bytes, const PictureOptions& options = {});
std::optional<Picture> LoadPictureFile(const QString& path, const PictureOptions& options = {});

// A copy in QImage::Format_RGBA8888; a null QImage for a null picture.
QImage ToQImage(const Picture& picture);

// Shared by the decoders: sizes they accept, and the mask colour pass.
bool IsAcceptedPictureSize(uint64_t width, uint64_t height, const PictureOptions& options);
void ApplyMagentaMask(Picture& picture);

}  // namespace io
