#include "platform/draw/canvas.h"
#include "platform/draw/strip.h"

#include <gtest/gtest.h>

namespace {

QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(colour);
    return image;
}

TEST(SoftwareCanvas, StartsBlackAndShowsOnlyWhatWasPresented)
{
    draw::Canvas canvas;
    EXPECT_EQ(canvas.Width(), 274);
    EXPECT_EQ(canvas.Height(), 87);
    int presents = 0;
    canvas.SetPresentListener([&presents] { ++presents; });
    canvas.DrawPicture(Filled(274, 87, QColor(10, 20, 30)), 0, 0);
    EXPECT_EQ(canvas.FrontBuffer().pixelColor(5, 5), QColor(0, 0, 0)) << "drawing goes to the back buffer";
    canvas.Present();
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(canvas.FrontBuffer().pixelColor(5, 5), QColor(10, 20, 30));
    EXPECT_EQ(canvas.BackBuffer().pixelColor(5, 5), QColor(10, 20, 30)) << "the back buffer keeps its frame";
    canvas.Clear();
    EXPECT_EQ(canvas.BackBuffer().pixelColor(5, 5), QColor(0, 0, 0));
}

TEST(SoftwareCanvas, PicturesAreTintedClippedAndAlphaZeroIsNeverDrawn)
{
    draw::Canvas canvas(8, 8);
    QImage picture = Filled(4, 4, QColor(200, 100, 50));
    picture.setPixelColor(0, 0, QColor(255, 255, 255, 0));
    canvas.SetColour(300, 128, -20);  // clamped to 255, 128, 0
    canvas.DrawPicture(picture, 6, -2);
    const QImage& back = canvas.BackBuffer();
    EXPECT_EQ(back.pixelColor(6, 0), QColor(200, 50, 0));
    EXPECT_EQ(back.pixelColor(7, 1), QColor(200, 50, 0));
    EXPECT_EQ(back.pixelColor(5, 0), QColor(0, 0, 0));
    EXPECT_EQ(back.pixelColor(6, 2), QColor(0, 0, 0));

    canvas.SetColour(255, 255, 255);
    canvas.DrawPicture(picture, 0, 0);
    EXPECT_EQ(back.pixelColor(0, 0), QColor(0, 0, 0)) << "a source pixel of alpha 0 is skipped";
}

TEST(SoftwareCanvas, AlphaBlendMixesByPixelAlphaTimesTheAlpha)
{
    draw::Canvas canvas(2, 1);
    canvas.DrawPicture(Filled(2, 1, QColor(0, 0, 200)), 0, 0);
    canvas.SetBlend(draw::Blend::Alpha);
    canvas.SetAlpha(0.5f);
    canvas.DrawPicture(Filled(1, 1, QColor(200, 0, 0, 255)), 0, 0);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(0, 0), QColor(100, 0, 100));
}

TEST(SoftwareCanvas, AStripCellTheStripDoesNotHaveDrawsNothing)
{
    draw::Canvas canvas(4, 4);
    const draw::Strip strip(Filled(8, 4, QColor(255, 0, 0)));
    canvas.DrawStripCell(strip, 2, 0, 0);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 1), QColor(0, 0, 0));
    canvas.DrawStripCell(strip, 1, 0, 0);
    EXPECT_EQ(canvas.BackBuffer().pixelColor(1, 1), QColor(255, 0, 0));
}

}  // namespace
