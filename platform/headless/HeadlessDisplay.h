// The headless screen: the back buffer lives in plain memory, and the last
// presented frame is kept with the palette it was shown through, for the
// runner's shots. The game writes the back buffer only between the start of
// a render and its present, so the pixels are copied only when the frame is
// asked for or its buffer is released.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Display.h"

namespace headless {

struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;               // width x height, rows top-down
    platform::PaletteColour palette[256] = {}; // as realised when presented
};

// The last frame presented; empty (0 x 0) before the first present.
const PresentedFrame& lastPresentedFrame();
// How often the palette was realised and frames were presented.
int paletteRealizations();
int framesPresented();

void resetDisplay();

} // namespace headless
