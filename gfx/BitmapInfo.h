// The parts of a Windows device-independent bitmap the game reads and
// writes, as plain structs of our own: the info header, the colour table and
// the logical palette built from it. Readers take bytes as stored (little
// endian) and never step outside them.
#pragma once
#include <cstdint>

struct BitmapInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct RgbQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

struct BitmapInfo {
    BitmapInfoHeader header;
    RgbQuad colours[256];
};

constexpr uint8_t PC_NOCOLLAPSE = 4;

struct PaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;
};

struct LogicalPalette {
    uint16_t version = 0;
    uint16_t entryCount = 0;
    PaletteEntry entries[256];
};

// A 32-bit number stored little endian, as every number of a bitmap is.
uint32_t little32(const uint8_t* bytes);

// Bytes of a BITMAPINFOHEADER as stored; the fields a short header lacks
// stay 0.
constexpr uint32_t BITMAP_INFO_HEADER_SIZE = 40;
// The header at the start of `bytes`. False when even biBitCount is
// missing (fewer than 16 bytes).
bool readBitmapInfoHeader(const uint8_t* bytes, uint32_t size, BitmapInfoHeader& header);
// biClrUsed, else 2 to the power biBitCount; 0 for a header shorter than 40
// bytes or more than 8 bits per pixel.
uint32_t bitmapColourCount(const BitmapInfoHeader& header);
// Copies the colour table that follows the header (biSize bytes in) into
// `colours`: at most 256 colours and never beyond the bytes; each fourth
// byte is forced to 0; the rest of `colours` is left alone. Returns the
// number of colours copied.
uint32_t readBitmapColours(const uint8_t* bytes, uint32_t size, RgbQuad colours[256]);
