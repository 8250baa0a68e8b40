// Writes a palette-indexed picture as a PNG file: colour type 3 with its
// 256-colour palette, so that the file keeps both the pixels' palette
// indexes and their colours. Empty, or false, only when zlib runs out of
// memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace headless {

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, const platform::PaletteColour palette[256]);
bool writePngFile(const std::string& path, const uint8_t* pixels, int width, int height, const platform::PaletteColour palette[256]);

} // namespace headless
