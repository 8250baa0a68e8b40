// Turning the game's 8-bit frame into the 32-bit pixels the window shows.
// The palette is looked up once per realisation into a table of finished
// pixels, so a present is one table load and one store per pixel.
#pragma once
#include <cstdint>

#include "platform/Display.h"

namespace desktop {

// Opaque ARGB8888 pixels for the 256 palette entries.
void buildPixelTable(const platform::PaletteColour colours[256], uint32_t table[256]);

// Converts width x height indexed pixels (rows top-down, `width` bytes each)
// into `destination`, whose rows are `destinationPitch` bytes apart.
void convertFrame(const uint8_t* source, int width, int height, const uint32_t table[256],
    uint32_t* destination, int destinationPitch);

} // namespace desktop
