#pragma once
// The visualiser in-process: the real main window built offscreen with the player page
// showing, a stream "playing" on a channel handle that no sound stands behind, a
// scripted spectrum, a scripted clock, a fixed random seed and a small fixture logo.
#include "platform/gui/event_queue.h"
#include "visualiser/visualiser_state.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace vistest {

// What the scripted spectrum gives: values for (channel offset, read number) and the
// result code of each read (0 success).
struct Script {
    std::function<float(int channel, int band, int frame)> value;
    bool mono = false;  // reads of the right channel fail
};

class VisualiserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the spectrum; frames count from 0 at every call.
    static void SetScript(const Script& script);
    // Every band of both channels at this value.
    static void SetConstant(float value, bool mono = false);
    static void SetClock(const QString& text);
    // Chooses a style as the options page does, from the drawing state of a fresh run.
    static void ChooseStyle(int style);
    // One tick of TimerFast.
    static void Frame();

    static int Reads();
    static int Presents();
    static const QImage& Shown();
};

gui::Event Ev(gui::EventKind kind, const void* source, int data = 0);

// The 274 x 87 fixture logo: a gradient with a few blocks.
QImage FixtureLogo();

}  // namespace vistest
