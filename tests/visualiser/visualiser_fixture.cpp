/*
 * Replaces the visualiser's spectrum and clock with scripted functions that read file-level state,
 * and counts each spectrum read and each canvas present. SetUp builds the main window through
 * BuildMainWindowOnce, then resets every global the visualiser draws from (playing state, logo,
 * homepage, seeds, canvas pen) so each test starts from the same place; TearDown removes the
 * scripted sources again. Frame draws one frame and then advances the frame number that
 * ScriptedRead hands to the script, which is why SetScript restarts it at zero.
 */
#include "visualiser_fixture.h"

#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/gui/event_queue.h"
#include "settings/random_numbers.h"
#include "settings/settings.h"
#include "support/window/built_window.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"
#include "visualiser/visualiser.h"

namespace vistest {

namespace {

constexpr uint32_t FixedSeed = 20240611;
Script script;
int reads = 0;
int presents = 0;
int frame = 0;
QString clockText = QStringLiteral("12:34:56");

// Every call counts as a read, even a failing one; with a mono script the right channel (1) fails
// with ErrInvalidParam, and a script without a value function reads 0 in every band.
int ScriptedRead(std::span<float> values, int channel)
{
    ++reads;
    if (channel == 1 && script.mono)
        return sound::ErrInvalidParam;
    for (int band = 0; band < int(values.size()); ++band)
        values[band] = script.value ? script.value(channel, band, frame) : 0.0f;
    return 0;
}

QString ScriptedClock()
{
    return clockText;
}

void BuildOnce()
{
    BuildMainWindowOnce();
    // Presents() reads the count this listener keeps, so tests can tell whether a frame was
    // actually shown.
    SpectrumCanvas->Surface().SetPresentListener([] { ++presents; });
}

}  // namespace

gui::Event Ev(gui::EventKind kind, const void* source, int data)
{
    gui::Event e;
    e.kind = kind;
    e.source = source;
    e.data = data;
    return e;
}

QImage FixtureLogo()
{
    QImage logo(draw::CanvasWidth, draw::CanvasHeight, QImage::Format_RGBA8888);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixelColor(x, y, QColor(x * 255 / 273, y * 255 / 86, ((x / 20 + y / 20) % 2) * 160 + 40));
    return logo;
}

void VisualiserTest::SetUp()
{
    BuildOnce();
    PlayerPage->Show(true);
    StreamPlaying = 1;
    StreamChannel = sound::ChannelHandle{1};
    StationLogoImage = FixtureLogo();
    CurrentStationHomepage.clear();
    SettingsSpectrumOn = 1;
    SetSpectrumSource(ScriptedRead);
    SetClockSource(ScriptedClock);
    // Both seeds are fixed so that random layouts and motion repeat from run to run.
    FixClockSeed(true, FixedSeed);
    SeedRandom(FixedSeed);
    SetConstant(0.0f);
    clockText = QStringLiteral("12:34:56");
    // The canvas is shared by every test, so its pen goes back to opaque solid white at scale 1
    // and one test's drawing settings never reach the next.
    draw::Canvas& canvas = SpectrumCanvas->Surface();
    canvas.SetColour(255, 255, 255);
    canvas.SetAlpha(1.0f);
    canvas.SetBlend(draw::Blend::Solid);
    canvas.SetScale(1, 1);
    canvas.Clear();
    // The counters are zeroed only after the set-up steps, so a test counts its own reads and
    // presents alone.
    reads = 0;
    presents = 0;
}

void VisualiserTest::TearDown()
{
    SetSpectrumSource(nullptr);
    SetClockSource(nullptr);
    FixClockSeed(false);
    StreamPlaying = 0;
    StreamChannel = sound::ChannelHandle{};
}

void VisualiserTest::SetScript(const Script& s)
{
    script = s;
    frame = 0;
}

void VisualiserTest::SetConstant(float value, bool mono)
{
    SetScript({[value](int, int, int) { return value; }, mono});
}

void VisualiserTest::SetClock(const QString& text)
{
    clockText = text;
}

void VisualiserTest::ChooseStyle(int style)
{
    // The combo is set first and its action event sent after, the same order as when the options
    // page picks a style.
    SpectrumStyleCombo->Select(style);
    HandleVisualiserEvent(Ev(gui::EventKind::GadgetAction, SpectrumStyleCombo, style));
}

void VisualiserTest::Frame()
{
    DrawVisualiserFrame();
    // The counter moves only after the draw, so the reads of the first frame see frame 0.
    ++frame;
}

int VisualiserTest::Reads()
{
    return reads;
}

int VisualiserTest::Presents()
{
    return presents;
}

const QImage& VisualiserTest::Shown()
{
    return SpectrumCanvas->Surface().FrontBuffer();
}

}  // namespace vistest
