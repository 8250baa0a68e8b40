// The headless screen: the back buffer lives in plain memory, and every
// present keeps a copy of the frame with the palette it was shown through,
// for the runner's shots.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Display.h"

namespace headless {

struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;             // width x height, rows top-down
    platform::PaletteColour palette[256] = {}; // as realised when presented
};

// The last frame presented; empty (0 x 0) before the first present.
const PresentedFrame& lastPresentedFrame();
// How often the palette was realised and frames were presented.
int paletteRealizations();
int framesPresented();

void resetDisplay();

} // namespace headless
