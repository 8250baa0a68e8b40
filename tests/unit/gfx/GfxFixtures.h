// Small builders for the gfx tests: image records and sets written code by
// code, temporary files, and a Screen drawing into memory of the test's own.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gfx/Screen.h"

using Bytes = std::vector<uint8_t>;

// "mzb/rle\0", big-endian width and height, the marker, then the codes.
inline Bytes imageRecord(uint16_t width, uint16_t height, uint8_t marker, const Bytes& codes) {
    Bytes record = {'m', 'z', 'b', '/', 'r', 'l', 'e', 0};
    record.push_back(static_cast<uint8_t>(width >> 8));
    record.push_back(static_cast<uint8_t>(width));
    record.push_back(static_cast<uint8_t>(height >> 8));
    record.push_back(static_cast<uint8_t>(height));
    record.push_back(marker);
    record.insert(record.end(), codes.begin(), codes.end());
    return record;
}

// A big-endian count (the number of records unless told otherwise), then
// the records back to back.
inline Bytes imageSetBytes(const std::vector<Bytes>& records, int count = -1) {
    uint16_t n = static_cast<uint16_t>(count < 0 ? records.size() : count);
    Bytes bytes = {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
    for (const Bytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

inline void appendLittle(Bytes& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; i++) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A BITMAPINFOHEADER followed by `colours` entries (colour i is blue i,
// green 255 - i, red i / 2, and a fourth byte of 0x77) and `bits`.
inline Bytes bitmapBytes(int32_t width, int32_t height, uint16_t bitCount, uint32_t clrUsed, uint32_t colours,
    const Bytes& bits = {}, uint32_t headerSize = 40) {
    Bytes b;
    appendLittle(b, headerSize, 4);
    appendLittle(b, static_cast<uint32_t>(width), 4);
    appendLittle(b, static_cast<uint32_t>(height), 4);
    appendLittle(b, 1, 2);
    appendLittle(b, bitCount, 2);
    for (uint32_t i = 16; i < headerSize; i += 4) appendLittle(b, i == 32 ? clrUsed : 0, 4);
    for (uint32_t i = 0; i < colours; i++) {
        b.push_back(static_cast<uint8_t>(i));
        b.push_back(static_cast<uint8_t>(255 - i));
        b.push_back(static_cast<uint8_t>(i / 2));
        b.push_back(0x77);
    }
    b.insert(b.end(), bits.begin(), bits.end());
    return b;
}

// A file with these bytes for as long as the object lives.
class TempFile {
public:
    explicit TempFile(const Bytes& bytes) {
        static int serial = 0;
        path = (std::filesystem::temp_directory_path() /
            ("didavav-gfx-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++)))
                   .string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path;
};

// A Screen whose pixels are this object's memory, as if create had worked.
struct MemoryScreen {
    explicit MemoryScreen(int32_t w = SCREEN_WIDTH, int32_t h = SCREEN_HEIGHT) : screen(w, h), memory(w * h, 0) {
        screen.pixels = memory.data();
    }
    ~MemoryScreen() { screen.pixels = nullptr; }
    uint8_t at(int x, int y) const { return memory[y * screen.width + x]; }
    Screen screen;
    Bytes memory;
};

// An image of that size whose every pixel is `value`.
inline Image* solidImage(int32_t w, int32_t h, uint8_t value) {
    Image* image = new Image(w, h);
    for (int32_t i = 0; i < image->pixelCount; i++) image->pixels[i] = value;
    return image;
}
