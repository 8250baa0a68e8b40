// The palette bitmap: the program's 256 colours as an 8-bit bitmap resource,
// stored the way such a resource is stored in a program file (no file
// header): a 40-byte BITMAPINFOHEADER whose colour count is 0, so that all
// 256 colours count, then the 256 colours as blue, green, red, 0, then the
// rows bottom-up, each padded to a multiple of 4 bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PaletteRgb {
    uint8_t red = 0, green = 0, blue = 0;
};

// Reads a GIMP palette (.gpl) of exactly 256 colours.
bool readGimpPalette(const std::string& path, std::array<PaletteRgb, 256>& colours, std::string& error);

// A 9 x 13 bitmap whose pixels show the first 117 palette indices.
std::vector<uint8_t> makePaletteBitmap(const std::array<PaletteRgb, 256>& colours);
