#pragma once
// The state that the frame, the style choice and several styles share. GUI thread only.
#include <array>
#include <vector>

#include "platform/sound/sound.h"
#include "ui/spectrum_styles.h"

namespace draw {
class Canvas;
}

using SpectrumArray = std::array<float, sound::kSpectrumBands>;

// A falling snow flake (style 3) or a rising cauldron bubble (style 5).
struct TSnowflake {
    int x = 0;
    int y = 0;
    int z = 0;  // speed in pixels per frame
};

// The one array that styles 1, 2, 3 and 6 read into.
extern SpectrumArray SpectrumValues;
extern std::vector<TSnowflake> SnowflakeList;
// The Graveyard ghost's cell 0..2 and its direction (1 counts up).
extern int GhostBlink;
extern int GhostBlinkRising;

// The spectrum canvas made current, or null when there is none.
draw::Canvas* CanvasCurrent();
