// The back buffer in ordinary memory, shown in the page's canvas. Each
// present turns the frame into RGBA through the realised palette and hands
// it to the page, which puts it on the screen at its next animation frame.
#include <emscripten.h>

#include <vector>

#include "platform/Display.h"
#include "platform/Entry.h"
#include "platform/common/RunRecorder.h"

namespace {

uint32_t table[256] = {};
std::vector<uint32_t> rgba;

// clang-format off
EM_JS(void, web_present, (const uint8_t* pixels, int bytes), {
    didavavWeb.present(HEAPU8.subarray(pixels, pixels + bytes));
});
// The page keeps the first frame it draws, with the game's state at the
// time, so the picture of any start can be checked against a scripted run.
EM_JS(void, web_note_first_frame, (const char* state), {
    didavavWeb.frameState = UTF8ToString(state);
});
// clang-format on

bool firstPresented = false;

} // namespace

namespace platform {

uint8_t* createBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (!runRecorder().value(DoorTag::BACK_BUFFER, 1)) return nullptr;
    return new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
}

void releaseBackBuffer(uint8_t* pixels) { delete[] pixels; }

void realizePalette(const PaletteColour colours[256]) {
    // Bytes red, green, blue, alpha in memory, as the canvas takes them.
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | static_cast<uint32_t>(colours[i].blue) << 16 | static_cast<uint32_t>(colours[i].green) << 8 | colours[i].red;
}

void presentBackBuffer(const uint8_t* pixels, int width, int height) {
    // The canvas is the client area: 420 x 300.
    if (!pixels || width != 420 || height != 300) return;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    rgba.resize(count);
    for (size_t i = 0; i < count; ++i) rgba[i] = table[pixels[i]];
    if (!firstPresented) {
        firstPresented = true;
        platform::RunRecorder::Unrecorded unrecorded; // the page's look, not the game's
        web_note_first_frame(platform::gameStateReport(0).c_str());
    }
    web_present(reinterpret_cast<const uint8_t*>(rgba.data()), static_cast<int>(count * 4));
}

} // namespace platform
