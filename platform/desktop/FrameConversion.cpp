#include "platform/desktop/FrameConversion.h"

#include <bit>
#include <cstring>

namespace desktop {

void buildPixelTable(const platform::PaletteColour colours[256], uint32_t table[256]) {
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | (uint32_t(colours[i].red) << 16) | (uint32_t(colours[i].green) << 8) | colours[i].blue;
}

void convertFrame(const uint8_t* source, int width, int height, const uint32_t table[256],
    uint32_t* destination, int destinationPitch) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = source + static_cast<intptr_t>(y) * width;
        uint32_t* to = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(destination) + static_cast<intptr_t>(y) * destinationPitch);
        int x = 0;
        // Eight indices per load, taken apart with shifts: one memory read
        // where there would be eight, and table loads that do not wait on
        // each other.
        for (; std::endian::native == std::endian::little && x + 8 <= width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, from + x, 8);
            to[x] = table[eight & 0xFF];
            to[x + 1] = table[(eight >> 8) & 0xFF];
            to[x + 2] = table[(eight >> 16) & 0xFF];
            to[x + 3] = table[(eight >> 24) & 0xFF];
            to[x + 4] = table[(eight >> 32) & 0xFF];
            to[x + 5] = table[(eight >> 40) & 0xFF];
            to[x + 6] = table[(eight >> 48) & 0xFF];
            to[x + 7] = table[eight >> 56];
        }
        for (; x < width; ++x) to[x] = table[from[x]];
    }
}

} // namespace desktop
