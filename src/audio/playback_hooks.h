#pragma once
// What the visualiser does at the turns of playing. The visualiser sits above the audio
// engine, so it hands its steps in at start-up; a step not handed in does nothing.
struct VisualiserSteps {
    // Every PlayStation, first thing: the clock style draws its time afresh.
    void (*forgetClockText)() = nullptr;
    // A connect starts: the particles go and the chosen style sets up its scene.
    void (*prepareForStation)() = nullptr;
    // Playback stops: the particles go.
    void (*emptyParticles)() = nullptr;
};

void SetVisualiserSteps(const VisualiserSteps& steps);
const VisualiserSteps& CurrentVisualiserSteps();
