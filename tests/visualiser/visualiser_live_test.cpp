// End to end: a real icecast stream plays with the player page showing, and the canvas
// changes from frame to frame in an animated style driven by the real spectrum.
#include "audio/audio_system.h"
#include "audio/playback.h"
#include "audio/player_fixture.h"
#include "platform/draw/canvas.h"
#include "settings/settings.h"
#include "support/icecast_server.h"
#include "ui/pages.h"
#include "ui/player_page.h"
#include "visualiser/spectrum_read.h"
#include "visualiser/visualiser.h"
#include "visualiser/visualiser_state.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace playertest;

TEST_F(PlayerTest, ALiveStreamAnimatesTheCanvasFromItsSpectrum)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << "icecast did not start, see " << server.Folder();
    SetSpectrumSource(nullptr);
    SettingsSpectrumStyle = BehindBarsStyle;
    SettingsSpectrumOn = 1;
    AddStation({"live.vlm", "Live", 1, "http://live.example/", {QString::fromStdString(server.Mp3Url())}});
    PlayStation("live.vlm", 0);
    ASSERT_EQ(StreamPlaying, 1);
    ASSERT_FALSE(PlayerPage->IsHidden());

    // Frames as TimerFast would draw them, for up to 10 s, until several have changed.
    int changes = 0;
    float loudest = 0;
    QImage last = SpectrumCanvas->Surface().FrontBuffer().copy();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end && changes < 10) {
        UpdateAudioSystem();
        QCoreApplication::processEvents();
        DrawVisualiserFrame();
        SpectrumArray values;
        if (ReadChannelSpectrum(values, 0) == 0)
            loudest = std::max(loudest, *std::max_element(values.begin(), values.end()));
        const QImage& shown = SpectrumCanvas->Surface().FrontBuffer();
        if (shown != last) {
            ++changes;
            last = shown.copy();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    EXPECT_GT(loudest, 0.01f) << "the sound layer's spectrum stayed silent";
    EXPECT_GE(changes, 10);
    StopPlayback();
    const QImage stopped = SpectrumCanvas->Surface().FrontBuffer().copy();
    DrawVisualiserFrame();
    EXPECT_EQ(SpectrumCanvas->Surface().FrontBuffer(), stopped) << "the canvas stops when playback stops";
}

// The player page hidden while a stream plays, then shown again: the first frame reads
// the sound being heard, not silence nor a block of sound still to come.
TEST_F(PlayerTest, TheFirstReadAfterThePageIsShownAgainIsTheSoundBeingHeard)
{
    testsupport::IcecastServer server;
    ASSERT_TRUE(server.Ok()) << "icecast did not start, see " << server.Folder();
    SetSpectrumSource(nullptr);
    AddStation({"live.vlm", "Live", 1, "http://live.example/", {QString::fromStdString(server.Mp3Url())}});
    PlayStation("live.vlm", 0);
    ASSERT_EQ(StreamPlaying, 1);
    auto peak = [] {
        SpectrumArray values;
        return ReadChannelSpectrum(values, 0) == 0 ? *std::max_element(values.begin(), values.end()) : -1.0f;
    };
    const auto heard = [&] {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
            UpdateAudioSystem();
            if (peak() > 0.01f)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(heard()) << "the stream's sound never reached the spectrum";

    for (int round = 0; round < 3; ++round) {
        PlayerPage->Show(false);
        UpdateVisualiserNeeds();
        for (int i = 0; i < 10; ++i) {
            UpdateAudioSystem();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        PlayerPage->Show(true);
        UpdateVisualiserNeeds();
        EXPECT_GT(peak(), 0.01f) << "round " << round;
    }
    StopPlayback();
}

}  // namespace
