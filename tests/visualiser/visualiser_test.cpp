/*
 * Drives the visualiser through the fixture's scripted spectrum and clock and checks what results:
 * the meters' pictures, the read and present counters, the shared particle list, the style setting
 * and the links opened. Each test sets globals such as the style, logo, homepage, tray or page
 * visibility, then sends frames or canvas events. Tests that change state SetUp does not reset
 * (tray, page visibility, the left meter strip) put it back before they end. A Qt object
 * registered as the desktop URL handler records left-click links instead of opening them. The last
 * tests check TArray's shifting ring against a plain vector.
 */
#include "visualiser_fixture.h"

#include "audio/playback.h"
#include "audio/playback_hooks.h"
#include "platform/draw/canvas.h"
#include "platform/gui/event_queue.h"
#include "settings/random_numbers.h"
#include "settings/settings.h"
#include "shell/tray_record.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"
#include "visualiser/tarray.h"
#include "visualiser/visualiser.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

// Links handed to the desktop, caught instead of opened.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    LinkCatcher()
    {
        // The handler is named by its slot, so "Catch" has to match the slot below; openUrl for
        // these four schemes then calls it instead of opening anything.
        for (const char* scheme : {"http", "https", "file", "ftp"})
            QDesktopServices::setUrlHandler(scheme, this, "Catch");
    }
    ~LinkCatcher() override
    {
        // Unsetting keeps later openUrl calls from being sent to an object that no longer exists.
        for (const char* scheme : {"http", "https", "file", "ftp"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    // Fully encoded form turns a space into %20, which is what the expected list compares against.
    void Catch(const QUrl& url) { opened.append(url.toString(QUrl::FullyEncoded)); }
};

namespace vistest {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

bool ShowsCell(const gui::Panel* meter, const draw::Strip& strip, int cell)
{
    // Picture equality with the strip's cell is how the test finds which level a meter shows.
    return meter->Picture() == strip.Cell(cell);
}

gui::Event MouseUp(int button)
{
    return Ev(gui::EventKind::MouseUp, SpectrumCanvas, button);
}

TEST_F(VisualiserTest, LevelMetersShowBandZeroTimesFifteenClamped)
{
    struct Case {
        float value;
        int level;
    };
    // The level is band 0 times 15, cut down to a whole number and kept in 0..14: 0.1 gives 1.5
    // and so 1, 0.0666 gives 0.999 and so 0, 0.5 gives 7.5 and so 7; 3.0 and Inf give 14, while
    // negative values, NaN and -Inf give 0.
    const Case cases[] = {{0.1f, 1},  {0.0666f, 0}, {14.0f / 15.0f, 14}, {1.0f, 14}, {3.0f, 14},
                          {-0.5f, 0}, {NaN, 0},     {Inf, 14},           {-Inf, 0},  {0.5f, 7}};
    ChooseStyle(PicketFenceStyle);
    for (const Case& c : cases) {
        SetConstant(c.value);
        Frame();
        EXPECT_TRUE(ShowsCell(MeterLeft, MeterLeftStrip, c.level)) << c.value;
        EXPECT_TRUE(ShowsCell(MeterRight, MeterRightStrip, c.level)) << c.value;
    }
}

TEST_F(VisualiserTest, AMonoStreamShowsTheRightMeterAtRest)
{
    // A mono script fails every right-channel read, so the right meter stays at cell 0 while the
    // left one shows 7.
    SetConstant(0.5f, true);
    Frame();
    EXPECT_TRUE(ShowsCell(MeterLeft, MeterLeftStrip, 7));
    EXPECT_TRUE(ShowsCell(MeterRight, MeterRightStrip, 0));
}

TEST_F(VisualiserTest, ASkinMeterStripWithFewCellsShowsNothingForTheLevelsItLacks)
{
    const draw::Strip saved = MeterLeftStrip;
    // The strip has only cell 0, so level 7 has no picture and leaves the meter empty, while level
    // 0 still finds its cell.
    MeterLeftStrip = draw::Strip(MeterLeftStrip.Cell(0).copy(0, 0, 15, 15));  // one cell
    SetConstant(0.5f);
    Frame();
    EXPECT_TRUE(MeterLeft->Picture().isNull());
    SetConstant(0.0f);
    Frame();
    EXPECT_FALSE(MeterLeft->Picture().isNull());
    MeterLeftStrip = saved;
}

TEST_F(VisualiserTest, BadSpectrumValuesNeverBreakAStyle)
{
    const float bad[] = {-1.0f, 2.0f, 1000.0f, NaN, Inf, -Inf};
    for (int style = 0; style < SpectrumStyleCount; ++style) {
        ChooseStyle(style);
        for (bool mono : {false, true})
            for (float value : bad) {
                SetConstant(value, mono);
                // Any text will do for the clock; the number's text is used so the Digital Clock
                // has something to draw.
                SetClock(QString::number(value));  // any text, so the clock draws
                Frame();
            }
    }
    EXPECT_GT(Reads(), 0);
}

TEST_F(VisualiserTest, NothingIsDrawnUnlessThePlayerShowsAPlayingStream)
{
    struct Case {
        int tray;
        bool pageHidden;
        int playing;
        bool channel;
        bool drawn;
    };
    // The first case draws; every other case changes exactly one condition (tray icon shown, page
    // hidden, not playing, no channel) and must neither read nor present.
    const Case cases[] = {
        {0, false, 1, true, true},  {1, false, 1, true, false},  {0, true, 1, true, false},
        {0, false, 0, true, false}, {0, false, 1, false, false},
    };
    ChooseStyle(BehindBarsStyle);
    for (const Case& c : cases) {
        TrayIconShown = c.tray;
        PlayerPage->Show(!c.pageHidden);
        StreamPlaying = c.playing;
        StreamChannel = c.channel ? sound::ChannelHandle{1} : sound::ChannelHandle{};
        const int readsBefore = Reads(), presentsBefore = Presents();
        Frame();
        // Reads and presents are both checked, so a frame that reads the spectrum but shows
        // nothing still fails the case.
        EXPECT_EQ(Reads() > readsBefore, c.drawn) << c.tray << c.pageHidden << c.playing << c.channel;
        EXPECT_EQ(Presents() > presentsBefore, c.drawn) << c.tray << c.pageHidden << c.playing << c.channel;
    }
    PlayerPage->Show(true);
    TrayIconShown = 0;
}

TEST_F(VisualiserTest, TheMeterOptionEmptiesTheMetersAndStylesStillDraw)
{
    // Bars are drawn on every frame; the default style's still logo would not show it.
    ChooseStyle(BehindBarsStyle);
    SetConstant(0.5f);
    Frame();
    SpectrumCheckBox->SetChecked(false);
    // The box is unchecked first and its action event sent after, as when the options page toggles
    // it.
    HandleVisualiserEvent(Ev(gui::EventKind::GadgetAction, SpectrumCheckBox));
    EXPECT_EQ(SettingsSpectrumOn, 0);
    EXPECT_TRUE(MeterLeft->Picture().isNull());
    EXPECT_TRUE(MeterRight->Picture().isNull());
    const int presents = Presents();
    Frame();
    EXPECT_TRUE(MeterLeft->Picture().isNull()) << "the meters stay empty";
    EXPECT_GT(Presents(), presents) << "the style is still drawn";
    SpectrumCheckBox->SetChecked(true);
    HandleVisualiserEvent(Ev(gui::EventKind::GadgetAction, SpectrumCheckBox));
    Frame();
    EXPECT_TRUE(ShowsCell(MeterLeft, MeterLeftStrip, 7));
}

TEST_F(VisualiserTest, ARightClickStepsThroughTheStylesAndRedrawsOnlyTheDefault)
{
    ChooseStyle(PicketFenceStyle);
    // Clearing first means the pixel checked below can only match the logo if the default style
    // drew it on this click.
    SpectrumCanvas->Surface().Clear();
    const int presents = Presents();
    // Button 2 steps to the next style; from the Picket Fence, the last style, it wraps round to
    // the default.
    HandleVisualiserEvent(MouseUp(2));
    EXPECT_EQ(SettingsSpectrumStyle, DefaultStyle);
    EXPECT_EQ(SpectrumStyleCombo->Selected(), DefaultStyle);
    EXPECT_EQ(Presents(), presents + 1) << "style 0 draws the logo at once";
    EXPECT_EQ(Shown().pixelColor(100, 40), StationLogoImage.pixelColor(100, 40));
    for (int style = 1; style < SpectrumStyleCount; ++style) {
        HandleVisualiserEvent(MouseUp(2));
        EXPECT_EQ(SettingsSpectrumStyle, style);
        EXPECT_EQ(SpectrumStyleCombo->Selected(), style);
    }
    // Only the default style presented; stepping through styles 1 to the last adds no present.
    EXPECT_EQ(Presents(), presents + 1);
    HandleVisualiserEvent(Ev(gui::EventKind::MouseDown, SpectrumCanvas, 2));
    EXPECT_EQ(SettingsSpectrumStyle, PicketFenceStyle) << "pressing a button does nothing";
}

TEST_F(VisualiserTest, WithoutALogoTheDefaultStyleKeepsTheCanvas)
{
    StationLogoImage = QImage();
    ChooseStyle(PicketFenceStyle);
    const int presents = Presents();
    HandleVisualiserEvent(MouseUp(2));
    // With no logo the default style has nothing to draw, so the canvas keeps what it shows and
    // nothing is presented.
    EXPECT_EQ(Presents(), presents);
}

TEST_F(VisualiserTest, SnowStartsEmptyAndGrowsByFiveToAtMost195)
{
    ChooseStyle(SnowfallStyle);
    EXPECT_TRUE(SnowflakeList.empty());
    SetConstant(0.01f);
    Frame();
    // Five flakes come per frame: one frame gives 5, and 39 frames would reach 195, so after 61
    // frames the cap holds it at 195.
    EXPECT_EQ(SnowflakeList.size(), 5u);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(SnowflakeList.size(), 195u);
    SetConstant(0.01f, false);
    // Every read now fails with ErrBadHandle, so the next frame must leave each flake where it
    // was.
    SetSpectrumSource([](std::span<float>, int) { return int(sound::ErrBadHandle); });
    const std::vector<TSnowflake> before = SnowflakeList;
    Frame();
    EXPECT_EQ(SnowflakeList.front().y, before.front().y) << "a failed left read moves no flake";
    ChooseStyle(DefaultStyle);
    EXPECT_TRUE(SnowflakeList.empty());
}

TEST_F(VisualiserTest, AStationChangeEmptiesTheParticlesAndPreparesTheStyleAnew)
{
    ChooseStyle(GraveyardStyle);
    EXPECT_EQ(SnowflakeList.size(), 3u) << "three bubbles";
    Frame();
    // An extra entry is added so that getting three back proves prepareForStation rebuilt the
    // list, not just left it alone.
    SnowflakeList.push_back({});
    ASSERT_TRUE(CurrentVisualiserSteps().prepareForStation);
    CurrentVisualiserSteps().prepareForStation();
    EXPECT_EQ(SnowflakeList.size(), 3u) << "a new scene with its own bubbles";
    ChooseStyle(SnowfallStyle);
    Frame();
    CurrentVisualiserSteps().prepareForStation();
    EXPECT_TRUE(SnowflakeList.empty());
    Frame();
    CurrentVisualiserSteps().emptyParticles();
    EXPECT_TRUE(SnowflakeList.empty());
}

TEST_F(VisualiserTest, TheClockPresentsOnlyWhenItsSecondChanges)
{
    ChooseStyle(DigitalClockStyle);
    SetClock("09:05:07");
    const int presents = Presents();
    Frame();
    Frame();
    // Two frames in the same second present only once.
    EXPECT_EQ(Presents(), presents + 1);
    SetClock("09:05:08");
    Frame();
    Frame();
    EXPECT_EQ(Presents(), presents + 2);
    ChooseStyle(DigitalClockStyle);  // chosen again within the same second
    Frame();
    EXPECT_EQ(Presents(), presents + 2);
    // Forgetting the shown text makes the next frame present even though the second has not
    // changed.
    CurrentVisualiserSteps().forgetClockText();  // every play
    Frame();
    EXPECT_EQ(Presents(), presents + 3);
}

TEST_F(VisualiserTest, ALeftClickOpensOnlyWebAddresses)
{
    LinkCatcher catcher;
    const QString pages[] = {"",
                             "http://www.",
                             "file:///etc/passwd",
                             "/usr/bin/xterm",
                             "ftp://radio.example/",
                             "https://radio.example/a b",
                             "http://radio.example/"};
    for (const QString& page : pages) {
        CurrentStationHomepage = page;
        HandleVisualiserEvent(MouseUp(1));
        HandleVisualiserEvent(MouseUp(3));
        HandleVisualiserEvent(Ev(gui::EventKind::MouseDown, SpectrumCanvas, 1));
    }
    EXPECT_EQ(catcher.opened, QStringList({"https://radio.example/a%20b", "http://radio.example/"}));
}

TEST_F(VisualiserTest, TheGhostBlinksUpAndDownOnceASecondInTheGraveyardOnly)
{
    ChooseStyle(GraveyardStyle);
    QList<int> cells;
    for (int i = 0; i < 6; ++i) {
        StepGhostBlink();
        cells << GhostBlink;
    }
    // The blink cell goes up and down 1, 2, 1, 0 with each step.
    EXPECT_EQ(cells, QList<int>({1, 2, 1, 0, 1, 2}));
    ChooseStyle(DefaultStyle);
    StepGhostBlink();
    // In another style a step leaves the cell at 2 instead of moving it on.
    EXPECT_EQ(GhostBlink, 2);
}

TEST(GraveyardTrail, SlidesLikeAPlainShiftingArray)
{
    std::mt19937 random(7);
    // Create(272, 1) gives 272 elements indexed from 1; plain holds the same values from index 0.
    TArray ring = TArray::Create(272, 1);
    std::vector<int> plain(272, 0);  // plain[i - 1] is index i
    for (int step = 0; step < 5000; ++step) {
        switch (random() % 3) {
        case 0: {
            const int n = int(random() % 600);
            ring.ShiftRight(n);
            const int k = n % 272;
            // A shift by n equals a right rotation by n mod 272; for n 300 every value moves 28
            // places toward the end, wrapping at the back.
            std::rotate(plain.rbegin(), plain.rbegin() + k, plain.rend());
            break;
        }
        case 1: {
            const int i = 1 + int(random() % 272);
            const int v = int(random() % 100);
            ring.SetValue(i, v);
            plain[i - 1] = v;
            break;
        }
        default: {
            const int i = 1 + int(random() % 272);
            // Reads at random points check the ring against the vector between the shifts and
            // writes.
            ASSERT_EQ(ring.GetValue(i), plain[i - 1]) << "step " << step;
        }
        }
    }
    for (int i = 1; i <= 272; ++i)
        ASSERT_EQ(ring.GetValue(i), plain[i - 1]);
}

TEST(GraveyardTrail, AnArrayMadeWithoutCreateIsEmptyAndSafe)
{
    // A TArray that never went through Create ignores shifts and writes and reads 0.
    TArray empty;
    empty.ShiftRight(1);
    empty.SetValue(0, 5);
    EXPECT_EQ(empty.GetValue(0), 0);
    TArray zeroBased = TArray::Create(3, 0);
    zeroBased.SetValue(0, 1);
    zeroBased.SetValue(2, 3);
    // The three values are 1, 0, 3; shifting right by one gives 3, 1, 0.
    zeroBased.ShiftRight(1);
    EXPECT_EQ(zeroBased.GetValue(1), 1);
    EXPECT_EQ(zeroBased.GetValue(0), 3) << "the oldest element comes round to the front";
    EXPECT_EQ(zeroBased.GetValue(3), 0) << "outside the window";
}

}  // namespace
}  // namespace vistest

#include "visualiser_test.moc"
