#include "platform/headless/HeadlessDisplay.h"

#include <cstring>

namespace headless {

namespace {

PresentedFrame lastFrame;
platform::PaletteColour realised[256] = {};
int realizations = 0;
int presents = 0;

} // namespace

const PresentedFrame& lastPresentedFrame() { return lastFrame; }
int paletteRealizations() { return realizations; }
int framesPresented() { return presents; }

void resetDisplay() {
    lastFrame = PresentedFrame();
    std::memset(realised, 0, sizeof realised);
    realizations = 0;
    presents = 0;
}

} // namespace headless

namespace platform {

uint8_t* createBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    return new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
}

void releaseBackBuffer(uint8_t* pixels) { delete[] pixels; }

void realizePalette(const PaletteColour colours[256]) {
    std::memcpy(headless::realised, colours, sizeof headless::realised);
    ++headless::realizations;
}

void presentBackBuffer(const uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    headless::PresentedFrame& frame = headless::lastFrame;
    frame.width = width;
    frame.height = height;
    frame.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    std::memcpy(frame.palette, headless::realised, sizeof frame.palette);
    ++headless::presents;
}

} // namespace platform
