/*
 * Holds the one set of visualiser steps; each hand-in replaces the last.
 */
#include "audio/playback_hooks.h"

namespace {
VisualiserSteps steps;
}

void SetVisualiserSteps(const VisualiserSteps& s)
{
    steps = s;
}

const VisualiserSteps& CurrentVisualiserSteps()
{
    return steps;
}
