// One frame of each spectrum style, with a spectrum that changes every frame, counted in
// the unit of the styles' target: Qt's own QPainter fill of a 274 x 87 RGBA8888 picture
// (the canvas's) with a colour of alpha 0.4. Each style's benchmark times one such fill
// after every frame and reports the frame in fills (`qt_fills`; `rgb32_fills` against the
// same fill of an RGB32 picture, Qt's fastest), so load on the machine moves them alike.
// The Digital Clock is timed on frames that draw (its time text changes every frame
// here; in use it draws once a second).
//
//   QT_QPA_PLATFORM=offscreen bench_visualiser
//
// With --instructions=N it runs N frames of each style (after N to settle) and N Qt
// fills, each set as a part of its own for callgrind (bench/visualiser/instructions.py
// runs it under valgrind and prints the instructions in fills).
#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/shell_requests_install.h"
#include "shell/window_build.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/styles.h"
#include "visualiser/visualiser.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

namespace {

int frame = 0;

int ChangingSpectrum(std::span<float> values, int channel)
{
    for (std::size_t band = 0; band < values.size(); ++band)
        values[band] = 0.06f * (1.0f + std::sin(0.37f * float(frame) + 0.5f * float(band) + float(channel)));
    return 0;
}

QString ChangingClock()
{
    return QStringLiteral("12:%1:%2").arg(frame / 60 % 60, 2, 10, QChar('0')).arg(frame % 60, 2, 10, QChar('0'));
}

void BuildWindow()
{
    InstallShellRequests();
    gui::ApplyToolkitLook();
    RegisterEmbeddedFiles();
    LoadLanguageTexts(EnglishLanguage);
    CreateMainWindow();
    BuildWindowContent();
    PlayerPage->Show(true);
    StreamPlaying = 1;
    StreamChannel = sound::ChannelHandle{1};
    StationLogoImage = QImage(draw::CanvasWidth, draw::CanvasHeight, QImage::Format_RGBA8888);
    StationLogoImage.fill(QColor(90, 140, 200));
    SettingsSpectrumOn = 1;
    SetSpectrumSource(ChangingSpectrum);
    SetClockSource(ChangingClock);
}

using Clock = std::chrono::steady_clock;

// The unit: QPainter's fill of a whole picture of the canvas's size and format with a
// colour of alpha 0.4; also in the screen's format, which Qt fills fastest.
// The picture's rows start on a 64-byte boundary, so that Qt's vector loops take the same
// path in every run (its instruction count moved by 8 % with the heap's alignment).
class QtFill {
public:
    explicit QtFill(QImage::Format format)
        : picture(pixels, draw::CanvasWidth, draw::CanvasHeight, RowBytes, format)
        , painter(&picture)
    {
        picture.fill(Qt::black);
    }
    void Once()
    {
        painter.fillRect(picture.rect(), QColor(frame % 256, 100, 50, 102));
        benchmark::DoNotOptimize(picture.constBits());
    }

private:
    static constexpr int RowBytes = (draw::CanvasWidth * 4 + 63) / 64 * 64;
    alignas(64) uchar pixels[RowBytes * draw::CanvasHeight];
    QImage picture;
    QPainter painter;
};

QtFill& CanvasFormatFill()
{
    static QtFill fill(QImage::Format_RGBA8888);
    return fill;
}

QtFill& ScreenFormatFill()
{
    static QtFill fill(QImage::Format_RGB32);
    return fill;
}

void BM_QtFill(benchmark::State& state)
{
    QtFill& fill = state.range(0) == 0 ? CanvasFormatFill() : ScreenFormatFill();
    for (auto _ : state) {
        fill.Once();
        ++frame;
    }
}
BENCHMARK(BM_QtFill)->Arg(0)->Arg(1)->ArgNames({"rgb32"});

// The canvas's own fill of the same size and alpha, for comparison.
void BM_FullCanvasAlphaFill(benchmark::State& state)
{
    draw::Canvas& canvas = SpectrumCanvas->Surface();
    canvas.SetBlend(draw::Blend::Alpha);
    canvas.SetAlpha(0.4f);
    for (auto _ : state) {
        canvas.SetColour(frame % 256, 100, 50);
        canvas.FillRect(0, 0, draw::CanvasWidth, draw::CanvasHeight);
        ++frame;
    }
    canvas.SetBlend(draw::Blend::Solid);
    canvas.SetAlpha(1.0f);
}
BENCHMARK(BM_FullCanvasAlphaFill);

void ChooseStyle(int style)
{
    SpectrumStyleCombo->Select(style);
    gui::Event choose;
    choose.kind = gui::EventKind::GadgetAction;
    choose.source = SpectrumStyleCombo;
    HandleVisualiserEvent(choose);
}

void BM_StyleFrame(benchmark::State& state)
{
    ChooseStyle(int(state.range(0)));
    Clock::duration frames{}, fills{}, screenFills{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DrawVisualiserFrame();
        const Clock::time_point drawn = Clock::now();
        CanvasFormatFill().Once();
        const Clock::time_point filled = Clock::now();
        ScreenFormatFill().Once();
        const Clock::time_point screenFilled = Clock::now();
        frames += drawn - start;
        fills += filled - drawn;
        screenFills += screenFilled - filled;
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        ++frame;
    }
    const auto ratio = [&frames](Clock::duration unit) {
        return double(frames.count()) / double(std::max<Clock::rep>(unit.count(), 1));
    };
    state.counters["qt_fills"] = ratio(fills);
    state.counters["rgb32_fills"] = ratio(screenFills);
}
BENCHMARK(BM_StyleFrame)->DenseRange(0, 7)->UseManualTime();

// N frames of each style and N Qt fills, each collected as a part of its own.
void CountInstructions(int frames)
{
    const auto fills = [frames](QtFill& fill, const char* name) {
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < frames; ++i, ++frame)
            fill.Once();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(name);
    };
    fills(CanvasFormatFill(), "qt-fill");
    fills(ScreenFormatFill(), "qt-fill-rgb32");
    for (int style = 0; style <= 7; ++style) {
        ChooseStyle(style);
        for (int i = 0; i < frames; ++i, ++frame)
            DrawVisualiserFrame();
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < frames; ++i, ++frame)
            DrawVisualiserFrame();
        CALLGRIND_TOGGLE_COLLECT;
        char name[16];
        std::snprintf(name, sizeof name, "style-%d", style);
        CALLGRIND_DUMP_STATS_AT(name);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    BuildWindow();
    constexpr const char* CountOption = "--instructions=";
    if (argc > 1 && std::strncmp(argv[1], CountOption, std::strlen(CountOption)) == 0) {
        CountInstructions(std::atoi(argv[1] + std::strlen(CountOption)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
