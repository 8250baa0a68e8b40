// Reads the PNG files of the resource script: indexed pictures as their raw
// palette indices (the indices are the program's palette indices), and
// RGBA pictures (the cursor) as 8-bit RGBA.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices; // row by row from the top
};

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // row by row from the top, 4 bytes a pixel
};

// False with `error` set when the file is missing, not a PNG, or not indexed.
bool readIndexedPng(const std::string& path, IndexedPicture& picture, std::string& error);
// Any PNG, converted to RGBA.
bool readRgbaPng(const std::string& path, RgbaPicture& picture, std::string& error);
