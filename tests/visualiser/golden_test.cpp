// Golden images: every style from a fixed seed, a scripted spectrum and the fixture logo,
// frames 1 and 40, against small PNG fixtures in golden/. Run with
// VELMORA_UPDATE_GOLDEN=1 to write the fixtures anew after an intended change. Each test
// also leaves its last frame as visualiser_styles/style_<k>.png in the build folder.
// The fixtures assume that no earlier test of the process chose the Retro Grid or the
// Picket Fence: those never repeat the scheme or colours they chose before.
#include "visualiser_fixture.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdlib>

namespace vistest {
namespace {

constexpr int LastFrame = 40;

// Solid styles must match exactly; styles that blend with alpha within 2 per channel.
int Tolerance(int style)
{
    return (style == FlowingRiverStyle || style == DigitalClockStyle || style == GraveyardStyle) ? 2 : 0;
}

float Music(int channel, int band, int frame)
{
    const float wave = 0.5f * (1.0f + std::sin(0.31f * float(frame) + 0.55f * float(band) + 1.7f * float(channel)));
    return wave * 0.12f / (1.0f + 0.15f * float(band));
}

QString GoldenPath(int style, int frame)
{
    return QStringLiteral("%1/tests/visualiser/golden/style%2_frame%3.png")
        .arg(qEnvironmentVariable("VELMORA_SOURCE_DIR"))
        .arg(style)
        .arg(frame);
}

// The largest difference of any channel of any pixel, or 256 when the sizes differ.
int LargestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

void Compare(int style, int frame, const QImage& shown)
{
    const QString path = GoldenPath(style, frame);
    if (qEnvironmentVariableIsSet("VELMORA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(shown.save(path));
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing fixture " << path.toStdString();
    EXPECT_LE(LargestDifference(shown, golden), Tolerance(style)) << "style " << style << " frame " << frame;
}

class GoldenStyle : public VisualiserTest {
protected:
    void DrawsItsFixtureFrames(int style);
};

void GoldenStyle::DrawsItsFixtureFrames(int style)
{
    ChooseStyle(style);
    SetScript({Music, false});
    for (int frame = 1; frame <= LastFrame; ++frame) {
        // The clock moves on once every ten frames.
        SetClock(QStringLiteral("23:59:%1").arg(50 + frame / 10, 2, 10, QChar('0')));
        Frame();
        if (frame == 1 || frame == LastFrame)
            Compare(style, frame, Shown());
    }
    const QString folder = qEnvironmentVariable("VELMORA_BINARY_DIR") + "/visualiser_styles";
    QDir().mkpath(folder);
    Shown().save(QStringLiteral("%1/style_%2.png").arg(folder).arg(style));
}

// Plain tests (not parameterised ones) so that they register, and run, before the other
// tests of this program choose any style.
#define GOLDEN_STYLE(k, name)                                                                                          \
    TEST_F(GoldenStyle, name)                                                                                          \
    {                                                                                                                  \
        DrawsItsFixtureFrames(k);                                                                                      \
    }
GOLDEN_STYLE(0, Default)
GOLDEN_STYLE(1, BehindBars)
GOLDEN_STYLE(2, FlowingRiver)
GOLDEN_STYLE(3, Snowfall)
GOLDEN_STYLE(4, DigitalClock)
GOLDEN_STYLE(5, Graveyard)
GOLDEN_STYLE(6, RetroGrid)
GOLDEN_STYLE(7, PicketFence)

}  // namespace
}  // namespace vistest
