/*
 * Tests io's picture decoders on pictures built by picture_fixtures, so each case holds exactly
 * the layout it names. PNG layouts are checked case by case to come out as straight RGBA8. Hostile
 * input is covered by cutting, random tails and flipped bytes. Further tests cover side and pixel
 * limits, JPEG grey, RGB and CMYK conversion, magenta masking per call and for all loads, format
 * found from the bytes, and the QImage copy. Random generators take fixed seeds, so any failure
 * repeats.
 */
#include "picture_fixtures.h"

#include "platform/io/jpeg_decode.h"
#include "platform/io/picture.h"
#include "platform/io/png_decode.h"
#include "support/case_name.h"
#include "support/hostile_pictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>

#include <random>

using io_test::EncodeJpeg;
using io_test::EncodePng;
using io_test::MakePng;
using io_test::PngSpec;

namespace {

// Pixels are RGBA rows of 4 bytes each, row after row; (1, 0) in a picture 2 wide is bytes 4..7. y
// is widened before multiplying so large pictures do not overflow int.
std::vector<uint8_t> Pixel(const io::Picture& picture, int x, int y)
{
    const auto* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// In grey1, 0x40 is 0100 0000 in binary: the first bit is 0 (black) and the second is 1 (white,
// expanded to 255). rgb16 keeps the high byte, so 0x8000 gives 128 and 0x1234 gives 0x12. In the
// palette case, index 1 is blue with alpha 7 and index 0 is red with no tRNS alpha left.
struct PngCase {
    const char* name;
    PngSpec spec;
    std::vector<uint8_t> firstPixel;  // RGBA of (0, 0)
    std::vector<uint8_t> lastPixel;   // RGBA of the last pixel
};

// Two pixels of every colour type and depth the loader expands to RGBA8.
const PngCase kPngCases[] = {
    {"rgb8", MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}), {10, 20, 30, 255}, {40, 50, 60, 255}},
    {"rgba8", MakePng(2, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 0}), {1, 2, 3, 4}, {5, 6, 7, 0}},
    {"grey8", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}), {0, 0, 0, 255}, {200, 200, 200, 255}},
    {"grey-alpha8", MakePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 128, 90, 255}), {9, 9, 9, 128}, {90, 90, 90, 255}},
    {"grey1", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x40}), {0, 0, 0, 255}, {255, 255, 255, 255}},
    {"rgb16",
     MakePng(2, 1, PNG_COLOR_TYPE_RGB, 16, {0xff, 0xff, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0x12, 0x34}),
     {255, 0, 128, 255},
     {0, 0, 0x12, 255}},
    {"palette with tRNS",
     MakePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, false, {255, 0, 0, 0, 0, 255}, {255, 7}),
     {0, 0, 255, 7},
     {255, 0, 0, 255}},
    {"grey with tRNS", MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {5, 6}, false, {}, {6}), {5, 5, 5, 255}, {6, 6, 6, 0}},
    {"interlaced",
     MakePng(3, 3, PNG_COLOR_TYPE_GRAY, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true),
     {1, 1, 1, 255},
     {9, 9, 9, 255}},
};

class PngDecodeTest : public testing::TestWithParam<PngCase> { };

TEST_P(PngDecodeTest, ExpandsEveryLayoutToStraightRgba8)
{
    const PngCase& c = GetParam();
    const QByteArray bytes = EncodePng(c.spec);
    ASSERT_FALSE(bytes.isEmpty());
    const auto picture = io::DecodePng(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.spec.width);
    EXPECT_EQ(picture->height, c.spec.height);
    // The size is checked first, so Pixel below cannot read past the buffer.
    ASSERT_EQ(picture->pixels.size(), static_cast<size_t>(c.spec.width * c.spec.height * 4));
    EXPECT_EQ(Pixel(*picture, 0, 0), c.firstPixel);
    EXPECT_EQ(Pixel(*picture, c.spec.width - 1, c.spec.height - 1), c.lastPixel);
}

// gtest accepts only letters, digits and underscores in case names, so names with blanks pass
// through CaseName.
INSTANTIATE_TEST_SUITE_P(Layouts, PngDecodeTest, testing::ValuesIn(kPngCases),
                         [](const auto& testCase) { return testsupport::CaseName(testCase.param.name); });

// Random bytes make the encoder's filters and compression do real work, and seed 7 gives the same
// file each run.
QByteArray SmallRgbPng()
{
    std::mt19937 random(7);
    std::vector<uint8_t> rows;
    rows.reserve(8 * 8 * 3);
    for (int i = 0; i < 8 * 8 * 3; ++i)
        rows.push_back(static_cast<uint8_t>(random()));
    return EncodePng(MakePng(8, 8, PNG_COLOR_TYPE_RGB, 8, rows));
}

QByteArray SmallRgbJpeg()
{
    std::vector<uint8_t> samples;
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), {static_cast<uint8_t>(i), 100, 200});
    return EncodeJpeg(16, 16, 3, samples);
}

// cut starts at 0, so an empty input must fail too; every strict prefix of a valid file must be
// refused.
TEST(PictureDecode, TruncatedDataFailsAtEveryCut)
{
    for (const QByteArray& whole : {SmallRgbPng(), SmallRgbJpeg()}) {
        ASSERT_TRUE(io::DecodePicture(whole));
        for (qsizetype cut = 0; cut < whole.size(); ++cut)
            EXPECT_FALSE(io::DecodePicture(whole.first(cut))) << "cut at " << cut << " of " << whole.size();
    }
}

// The empty signature tests pure noise; each round adds 0 to 1999 random bytes.
TEST(PictureDecode, GarbageAfterAValidSignatureFails)
{
    std::mt19937 random(42);
    const QByteArray signatures[] = {QByteArray("\x89PNG\r\n\x1a\n", 8), QByteArray("\xff\xd8\xff", 3), {}};
    for (const QByteArray& signature : signatures) {
        for (int round = 0; round < 50; ++round) {
            QByteArray bytes = signature;
            const int length = static_cast<int>(random() % 2000);
            for (int i = 0; i < length; ++i)
                bytes.append(static_cast<char>(random()));
            EXPECT_FALSE(io::DecodePicture(bytes));
        }
    }
}

// Flipped bytes may still decode; only then is the buffer checked against width × height × 4.
TEST(PictureDecode, FlippedBytesInsideValidFilesNeverCrash)
{
    std::mt19937 random(3);
    for (const QByteArray& whole : {SmallRgbPng(), SmallRgbJpeg()}) {
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes = whole;
            for (int flips = 0; flips < 4; ++flips)
                bytes[static_cast<qsizetype>(random() % bytes.size())] = static_cast<char>(random());
            const auto picture = io::DecodePicture(bytes);
            if (picture) {
                EXPECT_EQ(picture->pixels.size(), static_cast<size_t>(picture->width) * picture->height * 4);
            }
        }
    }
}

// A row exactly kMaxPictureSide wide decodes, and one pixel more is refused. The 1 × 1 picture
// restated as 1 × 100000 tests the height the same way, with its data still 1 pixel.
TEST(PictureDecode, SizeLimitIsFourThousandNinetySixEachWay)
{
    const QByteArray widest = EncodePng(
        MakePng(io::kMaxPictureSide, 1, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(io::kMaxPictureSide, 77)));
    EXPECT_TRUE(io::DecodePng(widest));
    EXPECT_FALSE(io::DecodePng(io_test::WithPngSize(widest, io::kMaxPictureSide + 1, 1)));
    EXPECT_FALSE(io::DecodePng(io_test::WithPngSize(EncodePng(MakePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, {1})), 1, 100000)));
    // A forged header claiming 60000 x 60000 is refused before any allocation.
    EXPECT_FALSE(io::DecodeJpeg(io_test::WithJpegSize(SmallRgbJpeg(), 60000, 60000)));
    EXPECT_FALSE(io::DecodeJpeg(io_test::WithJpegSize(SmallRgbJpeg(), io::kMaxPictureSide + 1, 16)));
}

// JPEG is lossy, hence the tolerances; grey must still give equal R and G.
TEST(PictureDecode, JpegGreyRgbAndAdobeCmykComeOutAsRgba)
{
    const auto grey = io::DecodeJpeg(EncodeJpeg(8, 8, 1, std::vector<uint8_t>(64, 180)));
    ASSERT_TRUE(grey);
    const auto g = Pixel(*grey, 3, 3);
    EXPECT_NEAR(g[0], 180, 2);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[3], 255);

    std::vector<uint8_t> red;
    for (int i = 0; i < 64; ++i)
        red.insert(red.end(), {250, 10, 10});
    const auto rgb = io::DecodeJpeg(EncodeJpeg(8, 8, 3, red));
    ASSERT_TRUE(rgb);
    const auto r = Pixel(*rgb, 4, 4);
    EXPECT_NEAR(r[0], 250, 6);
    EXPECT_NEAR(r[1], 10, 6);
    EXPECT_EQ(r[3], 255);

    // Adobe CMYK stores 255 for no ink: full magenta and yellow ink is red.
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 64; ++i)
        cmyk.insert(cmyk.end(), {255, 0, 0, 255});
    const auto fromCmyk = io::DecodeJpeg(EncodeJpeg(8, 8, 4, cmyk));
    ASSERT_TRUE(fromCmyk);
    const auto c = Pixel(*fromCmyk, 2, 2);
    EXPECT_NEAR(c[0], 255, 6);
    EXPECT_NEAR(c[1], 0, 6);
    EXPECT_NEAR(c[2], 0, 6);
}

// Only 255, 0, 255 is masked: 255, 0, 254 and 254, 0, 255 stay opaque, and the masked pixel keeps
// its colour with alpha 0.
TEST(PictureDecode, MaskColourMakesOnlyExactMagentaTransparent)
{
    const QByteArray bytes = EncodePng(MakePng(3, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 255, 255, 0, 254, 254, 0, 255}));
    const auto masked = io::DecodePicture(bytes, {.maskMagenta = true});
    ASSERT_TRUE(masked);
    EXPECT_EQ(Pixel(*masked, 0, 0), (std::vector<uint8_t>{255, 0, 255, 0}));
    EXPECT_EQ(Pixel(*masked, 1, 0)[3], 255);
    EXPECT_EQ(Pixel(*masked, 2, 0)[3], 255);
    const auto plain = io::DecodePicture(bytes);
    ASSERT_TRUE(plain);
    EXPECT_EQ(Pixel(*plain, 0, 0)[3], 255);
}

TEST(PictureDecode, TheMaskColourForLoadsReachesEveryLaterLoad)
{
    const QByteArray png = EncodePng(MakePng(2, 1, PNG_COLOR_TYPE_RGB, 8, {255, 0, 255, 10, 20, 30}));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("logo.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    // The switch holds for all loads; it is turned off again before any ASSERT, so a failure
    // cannot leave it on for later tests. An explicit maskMagenta = false still wins.
    io::SetMagentaMaskForLoads(true);
    const auto decoded = io::DecodePicture(png);
    const auto loaded = io::LoadPictureFile(file.fileName());
    const auto optedOut = io::DecodePicture(png, {.maskMagenta = false});
    io::SetMagentaMaskForLoads(false);
    ASSERT_TRUE(decoded && loaded && optedOut);
    EXPECT_EQ(Pixel(*decoded, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(*loaded, 0, 0)[3], 0);
    EXPECT_EQ(Pixel(*decoded, 1, 0), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(Pixel(*optedOut, 0, 0)[3], 255);
}

// 100 × 50 is 5000 pixels: a cap equal to it passes, and one below fails.
TEST(PictureDecode, TheCallersPixelCapHoldsForBothFormats)
{
    const QByteArray png = EncodePng(MakePng(100, 50, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(5000, 9)));
    const QByteArray jpeg = EncodeJpeg(100, 50, 1, std::vector<uint8_t>(5000, 9));
    for (const QByteArray& bytes : {png, jpeg}) {
        EXPECT_TRUE(io::DecodePicture(bytes, {.maxPixels = 5000}));
        EXPECT_FALSE(io::DecodePicture(bytes, {.maxPixels = 4999}));
    }
}

// A refinement scan repeated over and over costs a block walk each time: the work
// allowed is in proportion to the largest picture the caller accepts.
TEST(PictureDecode, ProgressiveScansCountByTheBlocksTheyWalk)
{
    constexpr int Side = 256;
    constexpr uint64_t Pixels = Side * Side;
    const QByteArray plain = testsupport::ProgressiveJpegWithRepeatedScan(Side, Side, 0);
    const QByteArray repeated = testsupport::ProgressiveJpegWithRepeatedScan(Side, Side, 40);
    // The repeats add few bytes, so the refusal comes from the work counted, not the file size.
    ASSERT_LT(repeated.size(), plain.size() + 40 * 64) << "each repeat adds only a few bytes";
    const auto picture = io::DecodePicture(plain, {.maxPixels = Pixels});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, Side);
    EXPECT_FALSE(io::DecodePicture(repeated, {.maxPixels = Pixels}));
    // The same scans are a small share of what a picture of the general size may cost.
    EXPECT_TRUE(io::DecodePicture(repeated));
}

// A JPEG saved as .png: width 16 shows the JPEG decoder ran.
TEST(PictureDecode, FormatComesFromTheBytesNotTheFileName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logo = dir.filePath("station_ico.png");
    QFile file(logo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SmallRgbJpeg());
    file.close();
    const auto picture = io::LoadPictureFile(logo);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 16);
    EXPECT_FALSE(io::LoadPictureFile(dir.filePath("missing.png")));
    EXPECT_FALSE(io::LoadPictureFile(dir.path()));  // a folder is no picture
}

// The bytes are copied unchanged, without premultiplying, so 255, 0, 255, 0 stays as it is. An
// empty picture, or 3 bytes for a 4 × 4 picture that needs 64, gives a null image.
TEST(PictureDecode, QImageCopyKeepsStraightAlpha)
{
    io::Picture picture{2, 1, {10, 20, 30, 40, 255, 0, 255, 0}};
    const QImage image = io::ToQImage(picture);
    ASSERT_EQ(image.format(), QImage::Format_RGBA8888);
    ASSERT_EQ(image.size(), QSize(2, 1));
    const uchar* row = image.constScanLine(0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), picture.pixels);
    EXPECT_TRUE(io::ToQImage(io::Picture{}).isNull());
    EXPECT_TRUE(io::ToQImage(io::Picture{4, 4, {1, 2, 3}}).isNull());  // pixels do not match the size
}

}  // namespace
