// Writes a palette-indexed picture as a PNG file: colour type 3 with its
// 256-colour palette, so that the file keeps both the pixels' palette
// indexes and their colours. Needs no library: the image data goes into
// stored (uncompressed) deflate blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace headless {

std::vector<uint8_t> encodePng(const uint8_t* pixels, int width, int height, const platform::PaletteColour palette[256]);
bool writePngFile(const std::string& path, const uint8_t* pixels, int width, int height, const platform::PaletteColour palette[256]);

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

} // namespace headless
