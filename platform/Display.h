// The back buffer and its palette. The game draws into 8-bit pixel memory
// that the platform owns (a DIB section on the original platform) and asks
// for it to be copied one to one into the window's client area.
#pragma once
#include <cstdint>

namespace platform {

struct PaletteColour {
    uint8_t red, green, blue;
};

// Pixel memory for a width x height 8-bit back buffer, rows top-down, one
// byte per pixel. Null on failure. The memory stays valid until
// releaseBackBuffer.
uint8_t* createBackBuffer(int width, int height);
void releaseBackBuffer(uint8_t* pixels);

// Realises the 256-colour palette for the main window: later presents show
// the back buffer through these colours.
void realizePalette(const PaletteColour colours[256]);

// Copies the back buffer into the client area, one to one, anchored at the
// top-left corner.
void presentBackBuffer(const uint8_t* pixels, int width, int height);

} // namespace platform
