/*
 * Decodes bitmap headers and colour tables byte by byte, so neither alignment nor the machine's
 * byte order matters. readBitmapColours builds on the other two readers: the header gives the
 * table's place and bitmapColourCount its stated length, which is then cut to what exists.
 */
#include "gfx/BitmapInfo.h"

uint32_t little32(const uint8_t* p) {
    // Each byte is widened before shifting, as a top byte of 128 or more would not fit a signed
    // int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
        static_cast<uint32_t>(p[3]) << 24;
}

namespace {

uint16_t little16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

} // namespace

bool readBitmapInfoHeader(const uint8_t* bytes, uint32_t size, BitmapInfoHeader& header) {
    header = BitmapInfoHeader{};
    if (!bytes || size < 16) return false;
    header.biSize = little32(bytes);
    header.biWidth = static_cast<int32_t>(little32(bytes + 4));
    header.biHeight = static_cast<int32_t>(little32(bytes + 8));
    header.biPlanes = little16(bytes + 12);
    header.biBitCount = little16(bytes + 14);
    if (size < BITMAP_INFO_HEADER_SIZE) return true;
    header.biCompression = little32(bytes + 16);
    header.biSizeImage = little32(bytes + 20);
    header.biXPelsPerMeter = static_cast<int32_t>(little32(bytes + 24));
    header.biYPelsPerMeter = static_cast<int32_t>(little32(bytes + 28));
    header.biClrUsed = little32(bytes + 32);
    header.biClrImportant = little32(bytes + 36);
    return true;
}

uint32_t bitmapColourCount(const BitmapInfoHeader& header) {
    // The limit of 8 bits keeps the shift below at 256 or less; 4 bits give 16 colours.
    if (header.biSize < BITMAP_INFO_HEADER_SIZE || header.biBitCount > 8) return 0;
    if (header.biClrUsed != 0) return header.biClrUsed;
    return 1u << header.biBitCount;
}

uint32_t readBitmapColours(const uint8_t* bytes, uint32_t size, RgbQuad colours[256]) {
    BitmapInfoHeader header;
    if (!readBitmapInfoHeader(bytes, size, header)) return 0;
    uint64_t count = bitmapColourCount(header);
    if (count > 256) count = 256;
    // Only the colours that are really there.
    uint64_t available = header.biSize < size ? (size - header.biSize) / 4 : 0;
    if (count > available) count = available;
    const uint8_t* table = bytes + header.biSize;
    for (uint32_t i = 0; i < count; i++) {
        colours[i].rgbBlue = table[i * 4];
        colours[i].rgbGreen = table[i * 4 + 1];
        colours[i].rgbRed = table[i * 4 + 2];
        colours[i].rgbReserved = 0;
    }
    return static_cast<uint32_t>(count);
}
