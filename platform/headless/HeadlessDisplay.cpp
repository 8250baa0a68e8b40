#include "platform/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/RunRecorder.h"

namespace headless {

namespace {

PresentedFrame lastFrame;
platform::PaletteColour realised[256] = {};
int realizations = 0;
int presents = 0;

// Copying every frame would cost as much as drawing the play field, and
// frames are looked at only now and then. So a present of a back buffer of
// ours only notes where it is; its pixels are copied when the frame is
// asked for or when the buffer is released. The game draws into the back
// buffer only between the start of a frame and that frame's present, so
// until the next present the memory still holds what was shown.
const uint8_t* shownBuffer = nullptr;
std::vector<const uint8_t*> backBuffers; // created and not yet released

void copyShownFrame() {
    if (!shownBuffer) return;
    lastFrame.pixels.assign(shownBuffer, shownBuffer + static_cast<size_t>(lastFrame.width) * static_cast<size_t>(lastFrame.height));
    shownBuffer = nullptr;
}

} // namespace

const PresentedFrame& lastPresentedFrame() {
    copyShownFrame();
    return lastFrame;
}
int paletteRealizations() { return realizations; }
int framesPresented() { return presents; }

void resetDisplay() {
    shownBuffer = nullptr;
    lastFrame = PresentedFrame();
    std::memset(realised, 0, sizeof realised);
    realizations = 0;
    presents = 0;
}

} // namespace headless

namespace platform {

uint8_t* createBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    bool made = runRecorder().value(DoorTag::BACK_BUFFER, 1) != 0;
    if (!made) return nullptr;
    uint8_t* pixels = new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
    headless::backBuffers.push_back(pixels);
    return pixels;
}

void releaseBackBuffer(uint8_t* pixels) {
    if (pixels && pixels == headless::shownBuffer) headless::copyShownFrame();
    auto& buffers = headless::backBuffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), pixels), buffers.end());
    delete[] pixels;
}

void realizePalette(const PaletteColour colours[256]) {
    std::memcpy(headless::realised, colours, sizeof headless::realised);
    ++headless::realizations;
}

void presentBackBuffer(const uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    headless::PresentedFrame& frame = headless::lastFrame;
    frame.width = width;
    frame.height = height;
    std::memcpy(frame.palette, headless::realised, sizeof frame.palette);
    ++headless::presents;
    // Memory that is not a back buffer of ours may change or go away
    // unseen: it is copied at once.
    const auto& buffers = headless::backBuffers;
    headless::shownBuffer = pixels;
    if (std::find(buffers.begin(), buffers.end(), pixels) == buffers.end()) headless::copyShownFrame();
}

} // namespace platform
