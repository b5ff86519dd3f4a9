#pragma once
// The spectrum styles, numbered as the rows of SpectrumStyleCombo and the Spectrum line
// of vlm.ini. What each style is called, draws and needs is one row of the visualiser's
// table (`Styles` in visualiser/visualiser.cpp); the settings need only how many there are.

enum SpectrumStyle : int {
    DefaultStyle,
    BehindBarsStyle,
    FlowingRiverStyle,
    SnowfallStyle,
    DigitalClockStyle,
    GraveyardStyle,
    RetroGridStyle,
    PicketFenceStyle,
    SpectrumStyleCount
};
