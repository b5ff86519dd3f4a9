/*
 * Tests the software canvas and its strips. Drawing goes to a back buffer, and Present copies it
 * to the front buffer, reports the rectangle that changed and calls the listener once per call.
 * Pictures are tinted by the current colour (clamped to 0..255), clipped, skipped where their
 * alpha is 0, and under Blend::Alpha mixed by pixel alpha times canvas alpha. DrawnAlone restates
 * that rule so rows of every width can be checked pixel by pixel. Touched turns a small canvas
 * into rows of '.' and '#', which the tests use to check which pixels rectangles, lines and scaled
 * pictures cover.
 */
#include "platform/draw/canvas.h"
#include "platform/draw/strip.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QImage Filled(int w, int h, QColor colour)
{
    // RGBA8888 is used so that test pictures carry a real alpha channel.
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

TEST(SoftwareCanvas, StartsBlackAndShowsOnlyWhatWasPresented)
{
    draw::Canvas canvas;
    // The default canvas size, 274 by 87, is checked as it stands.
    EXPECT_EQ(canvas.Width(), 274);
    EXPECT_EQ(canvas.Height(), 87);
    int presents = 0;
    canvas.SetPresentListener([&presents] { ++presents; });
    canvas.DrawPicture(Filled(274, 87, QColor(10, 20, 30)), 0, 0);
    // Before Present the front buffer is still black, even though the back buffer has already been
    // drawn on.
    EXPECT_EQ(canvas.FrontBuffer().pixelColor(5, 5), QColor(0, 0, 0)) << "drawing goes to the back buffer";
    canvas.Present();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(canvas.FrontBuffer().pixelColor(5, 5), QColor(10, 20, 30));
    EXPECT_EQ(canvas.BackBuffer().pixelColor(5, 5), QColor(10, 20, 30)) << "the back buffer keeps its frame";
    canvas.Clear();
    EXPECT_EQ(canvas.BackBuffer().pixelColor(5, 5), QColor(0, 0, 0));
}

TEST(SoftwareCanvas, PresentReportsTheAreaItChangedAndKeepsTheFrontEqualToTheBack)
{
    draw::Canvas canvas(16, 8);
    int presents = 0;
    canvas.SetPresentListener([&presents] { ++presents; });
    // The listener is called even when nothing changed, and in that case the changed area is
    // empty.
    canvas.Present();
    EXPECT_EQ(presents, 1) << "an unchanged frame is still presented";
    EXPECT_TRUE(canvas.ChangedArea().isEmpty());

    canvas.SetColour(200, 10, 30);
    canvas.FillRect(3, 2, 1, 1);
    canvas.FillRect(9, 5, 2, 1);
    canvas.Present();
    // The area is the bounding box of both fills: x runs from 3 to 10 (9 + 2 - 1), which is 8
    // wide, and y runs from 2 to 5, which is 4 high.
    EXPECT_EQ(canvas.ChangedArea(), QRect(3, 2, 8, 4));
    canvas.FillRect(9, 5, 2, 1);  // the same pixels again
    canvas.Present();
    // Redrawing the same pixels in the same colour changes nothing, so the area is empty, but
    // Present still counts as a present.
    EXPECT_TRUE(canvas.ChangedArea().isEmpty());
    canvas.SetColour(200, 10, 31);
    // The blue differs by only one from the earlier fill colour, and this one-unit change at the
    // very last pixel must still be reported.
    canvas.FillRect(15, 7, 1, 1);  // the last pixel of the last row
    canvas.Present();
    EXPECT_EQ(canvas.ChangedArea(), QRect(15, 7, 1, 1));
    canvas.Clear();
    canvas.Present();
    // Clear blackens the pixels at (3,2), (9..10,5) and (15,7). Their bounding box runs x 3..15
    // and y 2..7, which is 13 by 6.
    EXPECT_EQ(canvas.ChangedArea(), QRect(3, 2, 13, 6));
    // Five is the number of Present calls so far, whether or not anything changed.
    EXPECT_EQ(presents, 5);

    // Whatever was skipped, the front shows exactly the back.
    canvas.SetColour(17, 99, 250);
    canvas.DrawLine(0, 0, 15, 7);
    canvas.SetBlend(draw::Blend::Alpha);
    canvas.SetAlpha(0.3f);
    canvas.FillRect(2, 1, 9, 5);
    canvas.Present();
    // After a line and a blended fill, the front must match the back converted to RGB32, pixel for
    // pixel.
    EXPECT_EQ(canvas.FrontBuffer(), canvas.BackBuffer().convertToFormat(QImage::Format_RGB32));
}

TEST(SoftwareCanvas, PicturesAreTintedClippedAndAlphaZeroIsNeverDrawn)
{
    draw::Canvas canvas(8, 8);
    QImage picture = Filled(4, 4, QColor(200, 100, 50));
    picture.setPixelColor(0, 0, QColor(255, 255, 255, 0));
    canvas.SetColour(300, 128, -20);  // clamped to 255, 128, 0
    // The 4x4 picture placed at (6,-2) spans x 6..9 and y -2..1. Only x 6..7 and y 0..1 land on
    // the 8x8 canvas, and the transparent pixel (0,0) is clipped away. With the tint, 200*255/255
    // gives 200, 100*128/255 gives 50 and 50*0/255 gives 0.
    canvas.DrawPicture(picture, 6, -2);
    const QImage& back = canvas.BackBuffer();
    EXPECT_EQ(back.pixelColor(6, 0), QColor(200, 50, 0));
    EXPECT_EQ(back.pixelColor(7, 1), QColor(200, 50, 0));
    // These are the neighbours just left of and just below the clipped picture, and they must stay
    // black.
    EXPECT_EQ(back.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(back.pixelColor(6, 2), QColor(0, 0, 0));

    canvas.SetColour(255, 255, 255);
    canvas.DrawPicture(picture, 0, 0);
    // Drawn at (0,0), the transparent source pixel falls on canvas (0,0), which keeps its black.
    EXPECT_EQ(back.pixelColor(0, 0), QColor(0, 0, 0)) << "a source pixel of alpha 0 is skipped";
}

TEST(SoftwareCanvas, AnUntintedSolidPictureCopiesEveryPixelButThoseOfAlphaZero)
{
    // Wider than the copy's blocks of eight, with hidden pixels in a block and in the tail.
    constexpr int Width = 21;
    QImage picture(Width, 2, QImage::Format_RGBA8888);
    for (int x = 0; x < Width; ++x)
        for (int y = 0; y < 2; ++y)
            picture.setPixelColor(x, y, QColor(x * 10, 200 - x, y * 90, x % 7 == 0 ? 0 : (x % 3 == 0 ? 1 : 128)));
    draw::Canvas canvas(Width + 4, 3);
    canvas.SetColour(40, 50, 60);
    canvas.FillRect(0, 0, Width + 4, 3);
    canvas.SetColour(255, 255, 255);
    canvas.DrawPicture(picture, 2, 1);
    const QImage& back = canvas.BackBuffer();
    for (int x = 0; x < Width; ++x) {
        const QColor source = picture.pixelColor(x, 0);
        // QColor(source.rgb()) is the source colour with its alpha dropped, which is what a solid
        // copy should leave.
        const QColor expected = source.alpha() == 0 ? QColor(40, 50, 60) : QColor(source.rgb());
        EXPECT_EQ(back.pixelColor(x + 2, 1), expected) << "pixel " << x;
    }
    // These are the pixel just left of the picture and the row above it, and both must keep the
    // fill colour.
    EXPECT_EQ(back.pixelColor(1, 1), QColor(40, 50, 60));
    EXPECT_EQ(back.pixelColor(2, 0), QColor(40, 50, 60));
}

TEST(SoftwareCanvas, AlphaBlendMixesByPixelAlphaTimesTheAlpha)
{
    draw::Canvas canvas(2, 1);
    canvas.DrawPicture(Filled(2, 1, QColor(0, 0, 200)), 0, 0);
    canvas.SetBlend(draw::Blend::Alpha);
    canvas.SetAlpha(0.5f);
    canvas.DrawPicture(Filled(1, 1, QColor(200, 0, 0, 255)), 0, 0);
    // The weight is 255/255 * 0.5 * 256 + 0.5, which truncates to 128. Red is (200*128 + 0*128 +
    // 128) >> 8, which is 100, and blue is (0*128 + 200*128 + 128) >> 8, also 100.
    EXPECT_EQ(canvas.BackBuffer().pixelColor(0, 0), QColor(100, 0, 100));
}

// A pixel drawn alone by the canvas's rule: the colour tinted (v x tint / 255, cut toward
// zero), mixed with weight round(alpha x picture alpha / 255 x 256) in 1/256 steps.
QColor DrawnAlone(QColor under, QColor source, QColor tint, float alpha, bool blended)
{
    // A pixel of alpha 0 leaves the pixel under it in both modes, matching the canvas's skip rule.
    if (source.alpha() == 0)
        return under;
    const int r = source.red() * tint.red() / 255, g = source.green() * tint.green() / 255,
              b = source.blue() * tint.blue() / 255;
    // In solid mode any non-zero pixel alpha, and the canvas alpha, are ignored.
    if (!blended)
        return QColor(r, g, b);
    // The canvas' own rounding of a positive weight, on purpose.
    const int w = int(source.alpha() / 255.0f * alpha * 256.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
    // Adding 128 before the shift by 8 rounds the division by 256 to the nearest value.
    const auto mix = [w](int c, int d) { return (c * w + d * (256 - w) + 128) >> 8; };
    return QColor(mix(r, under.red()), mix(g, under.green()), mix(b, under.blue()));
}

TEST(SoftwareCanvas, PictureRowsOfEveryWidthDrawEachPixelAsIfAlone)
{
    // Rows are drawn in blocks of pixels with a last block that may overlap the one before:
    // every width up to several blocks, with hidden, half and opaque pixels anywhere.
    const QColor under(30, 160, 90);
    struct Mode {
        QColor tint;
        bool blended;
        float alpha;
    };
    // A white tint leaves colours as they are, since v*255/255 is v; the other tints check the
    // truncation.
    const Mode modes[] = {{QColor(255, 255, 255), false, 1.0f},
                          {QColor(200, 120, 7), false, 1.0f},
                          {QColor(255, 255, 255), true, 0.6f},
                          {QColor(90, 255, 180), true, 0.35f}};
    for (const Mode& mode : modes) {
        // Widths from 1 to 21 make the last block of a row every possible partial size.
        for (int width = 1; width <= 21; ++width) {
            for (bool opaque : {false, true}) {
                QImage picture(width, 1, QImage::Format_RGBA8888);
                for (int x = 0; x < width; ++x) {
                    // Because x*7 runs through every remainder mod 5, one pixel in each five
                    // consecutive ones is hidden when the row is not opaque. The rest get varied
                    // alphas, for example 31 at width 1, x 0.
                    const int alpha = opaque ? 255 : (x * 7 + width) % 5 == 0 ? 0 : (x * 53 + width * 31) % 256;
                    picture.setPixelColor(x, 0, QColor((x * 37) % 256, (x * 91 + 11) % 256, 250 - x, alpha));
                }
                // The picture is drawn at x 1 on a canvas two pixels wider, so column width + 1
                // lies just past its right end.
                draw::Canvas canvas(width + 2, 1);
                canvas.SetColour(under.red(), under.green(), under.blue());
                canvas.FillRect(0, 0, width + 2, 1);
                canvas.SetColour(mode.tint.red(), mode.tint.green(), mode.tint.blue());
                canvas.SetBlend(mode.blended ? draw::Blend::Alpha : draw::Blend::Solid);
                canvas.SetAlpha(mode.alpha);
                canvas.DrawPicture(picture, 1, 0);
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(canvas.BackBuffer().pixelColor(x + 1, 0),
                              DrawnAlone(under, picture.pixelColor(x, 0), mode.tint, mode.alpha, mode.blended))
                        << "width " << width << " pixel " << x << " tint " << mode.tint.name().toStdString()
                        << (mode.blended ? " blended" : " solid");
                EXPECT_EQ(canvas.BackBuffer().pixelColor(width + 1, 0), under) << "past the picture";
            }
        }
    }
}

TEST(SoftwareCanvas, ATintedPictureFollowsItsChangesAndTheColour)
{
    draw::Canvas canvas(2, 1);
    QImage picture = Filled(2, 1, QColor(200, 100, 50));
    canvas.SetColour(128, 128, 128);
    canvas.DrawPicture(picture, 0, 0);
    // With a tint of 128, 200*128/255 gives 100, 100*128/255 gives 50 and 50*128/255 gives 25,
    // each truncated.
    EXPECT_EQ(canvas.BackBuffer().pixelColor(0, 0), QColor(100, 50, 25));
    picture.setPixelColor(0, 0, QColor(250, 0, 0));
    canvas.DrawPicture(picture, 0, 0);
    // Each draw must use the picture's current pixels: 250*128/255 truncates to 125.
    EXPECT_EQ(canvas.BackBuffer().pixelColor(0, 0), QColor(125, 0, 0)) << "the picture changed";
    canvas.SetColour(255, 0, 255);
    canvas.DrawPicture(picture, 0, 0);
    // Each draw must use the current colour as well. A tint of 255,0,255 keeps red and blue and
    // zeroes green, so the other pixel becomes (200,0,50).
    EXPECT_EQ(canvas.BackBuffer().pixelColor(0, 0), QColor(250, 0, 0)) << "the colour changed";
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 0), QColor(200, 0, 50));
}

TEST(SoftwareCanvas, AStripCellTheStripDoesNotHaveDrawsNothing)
{
    draw::Canvas canvas(4, 4);
    const draw::Strip strip(Filled(8, 4, QColor(255, 0, 0)));
    // The strip built from this 8x4 picture with no further arguments has a cell 1 but no cell 2,
    // so asking for cell 2 leaves the canvas black.
    canvas.DrawStripCell(strip, 2, 0, 0);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 1), QColor(0, 0, 0));
    canvas.DrawStripCell(strip, 1, 0, 0);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 1), QColor(255, 0, 0));
}

// Which pixels of a small canvas a drawing operation touched (white on black), row by row.
QStringList Touched(const draw::Canvas& canvas)
{
    QStringList rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        QString row;
        for (int x = 0; x < canvas.Width(); ++x)
            row += canvas.BackBuffer().pixelColor(x, y) == QColor(0, 0, 0) ? '.' : '#';
        rows << row;
    }
    return rows;
}

TEST(SoftwareCanvas, RectanglesCoverThePixelsWhoseCentresLieInside)
{
    struct Case {
        float x, y, w, h;
        QStringList expected;
    };
    // Each string is one row, from y 0 down. For example, a rectangle at x 3.5 and 2.5 wide spans
    // 3.5..6 and covers the centres 3.5, 4.5 and 5.5. One at 4,2 and 5 by 5 is cut at the canvas
    // edge, leaving columns 4..5 and rows 2..3. A NaN coordinate or an infinite width draws
    // nothing.
    const Case cases[] = {
        {1, 1, 2, 1, {"......", ".##...", "......", "......"}},
        {0, 0, 2.5f, 1, {"##....", "......", "......", "......"}},  // 2.5 wide covers centres 0.5, 1.5
        {3.5f, 0, 2.5f, 1, {"...###", "......", "......", "......"}},
        {1, 3, 1, -2, {"......", ".#....", ".#....", "......"}},    // a negative height grows upward from y
        {4, 2, 5, 5, {"......", "......", "....##", "....##"}},     // clipped
        {1, 1, 0.4f, 1, {"......", "......", "......", "......"}},  // covers no centre
        {std::nanf(""), 0, 3, 3, {"......", "......", "......", "......"}},
        {0, 0, std::numeric_limits<float>::infinity(), 1, {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        draw::Canvas canvas(6, 4);
        canvas.FillRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(Touched(canvas), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(SoftwareCanvas, LinesIncludeTheirLastPixelAndAreClipped)
{
    draw::Canvas canvas(6, 4);
    canvas.DrawLine(1, 1, 4, 1);
    canvas.DrawLine(5, 3, 5, 3);
    // The end pixel is (floor 2.9, floor 3.7), which is (2,3), so row 3 gets x 0..2 from this line
    // and x 5 from the one-point line above it.
    canvas.DrawLine(-10, 3, 2.9f, 3.7f);  // from far outside; end pixels are the floor of each point
    EXPECT_EQ(Touched(canvas), QStringList({"......", ".####.", "......", "###..#"}));
}

TEST(SoftwareCanvas, FillsBlendLikePicturesAndStayOpaque)
{
    draw::Canvas canvas(2, 1);
    canvas.SetColour(0, 0, 200);
    canvas.FillRect(0, 0, 2, 1);
    canvas.SetBlend(draw::Blend::Alpha);
    canvas.SetAlpha(0.25f);
    canvas.SetColour(200, 0, 0);
    canvas.FillRect(0, 0, 1, 1);
    // A weight of 0.25 * 256 + 0.5 truncates to 64. Red is (200*64 + 0*192 + 128) >> 8, which is
    // 50, and blue is (0*64 + 200*192 + 128) >> 8, which is 150.
    EXPECT_EQ(canvas.BackBuffer().pixelColor(0, 0), QColor(50, 0, 150));
    // The top byte of a QRgb is its alpha, and it must stay 255 after a blended fill.
    EXPECT_EQ(canvas.BackBuffer().pixel(0, 0) >> 24, 255u) << "the back buffer stays opaque";
}

TEST(SoftwareCanvas, SizedStripsCutCellsOfAnySizeAndRefuseOthers)
{
    QImage picture = Filled(21, 10, QColor(0, 0, 0));
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 7; ++x)
                picture.setPixelColor(cell * 7 + x, y, QColor(10 * (cell + 1), 0, 0));
    // The strip reports 3 cells, the number of 7-wide cells that fit in 21 pixels, and the final
    // true makes IsFiltered report true.
    const draw::Strip strip(picture, 7, 10, 0, 5, true);
    EXPECT_EQ(strip.CellCount(), 3) << "only the cells that fit";
    EXPECT_EQ(strip.CellWidth(), 7);
    EXPECT_EQ(strip.CellHeight(), 10);
    EXPECT_TRUE(strip.IsFiltered());
    EXPECT_EQ(strip.Cell(2).pixelColor(3, 3), QColor(30, 0, 0));
    // Indices past the last cell or below zero give a null image rather than a cell.
    EXPECT_TRUE(strip.Cell(3).isNull());
    EXPECT_TRUE(strip.Cell(-1).isNull());
    // Cells wider than the picture, or 0 wide, give an empty strip.
    EXPECT_TRUE(draw::Strip(picture, 30, 10, 0, 1, false).IsEmpty()) << "a cell wider than the picture";
    EXPECT_TRUE(draw::Strip(picture, 0, 10, 0, 1, false).IsEmpty());
}

TEST(SoftwareCanvas, ScaledPicturesCoverTheirScaledSize)
{
    draw::Canvas canvas(8, 8);
    canvas.SetScale(2, 2);
    // At scale 2 the 2x2 picture covers 4x4 pixels, but its position stays (1,1) in canvas pixels,
    // so it fills rows and columns 1..4.
    canvas.DrawPicture(Filled(2, 2, QColor(255, 255, 255)), 1, 1, draw::Sampling::Nearest);
    canvas.SetScale(1, 1);
    EXPECT_EQ(
        Touched(canvas),
        QStringList({"........", ".####...", ".####...", ".####...", ".####...", "........", "........", "........"}));
    // Filtered sampling of a two-colour picture gives in-between colours, never masked ones.
    draw::Canvas smooth(8, 1);
    QImage twoTone = Filled(2, 1, QColor(0, 0, 0));
    twoTone.setPixelColor(1, 0, QColor(200, 200, 200));
    smooth.SetScale(4, 1);
    smooth.DrawPicture(twoTone, 0, 0);
    // Column 4 of the 8-pixel row lies between the areas of the two source pixels, so filtered
    // sampling must give a red strictly between 0 and 200.
    const int middle = smooth.BackBuffer().pixelColor(4, 0).red();
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 200);
}

TEST(SoftwareCanvas, GrabFlipAndPixmapRoundTrip)
{
    draw::Canvas canvas(4, 4);
    canvas.SetColour(255, 0, 0);
    canvas.FillRect(0, 0, 4, 1);  // a red top row
    const QImage grabbed = canvas.Grab(0, 0, 4, 2);
    ASSERT_EQ(grabbed.size(), QSize(4, 2));
    // A rectangle entirely outside the 4x4 buffer gives a null image.
    EXPECT_TRUE(canvas.Grab(10, 10, 4, 4).isNull()) << "outside the buffer";
    canvas.SetColour(255, 255, 255);
    canvas.SetScale(3, 3);  // a pixmap is drawn unscaled
    // Flipping moves the red row of the 4x2 grab to its bottom row, which lands on y 3 when drawn
    // at y 2. Scale 3 and the white tint leave the copy as it is.
    canvas.DrawPixmap(draw::Flipped(grabbed), 0, 2);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 3), QColor(255, 0, 0));
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 2), QColor(0, 0, 0));
}

}  // namespace
