// One frame of each spectrum style, with a spectrum that changes every frame, beside one
// alpha-blended fill of the whole 274 x 87 canvas in the same run (the unit the styles'
// target is counted in). The Digital Clock is timed on frames that draw (its time text
// changes every frame here; in use it draws once a second).
//
//   QT_QPA_PLATFORM=offscreen bench_visualiser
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
#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_StyleFrame(benchmark::State& state)
{
    const int style = int(state.range(0));
    SpectrumStyleCombo->Select(style);
    gui::Event choose;
    choose.kind = gui::EventKind::GadgetAction;
    choose.source = SpectrumStyleCombo;
    HandleVisualiserEvent(choose);
    for (auto _ : state) {
        DrawVisualiserFrame();
        ++frame;
    }
}
BENCHMARK(BM_StyleFrame)->DenseRange(0, 7);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    BuildWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
