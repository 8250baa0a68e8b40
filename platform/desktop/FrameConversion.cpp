#include "platform/desktop/FrameConversion.h"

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
        // Four at a time: the loads of the table do not wait on each other.
        for (; x + 4 <= width; x += 4) {
            uint32_t a = table[from[x]], b = table[from[x + 1]], c = table[from[x + 2]], d = table[from[x + 3]];
            to[x] = a;
            to[x + 1] = b;
            to[x + 2] = c;
            to[x + 3] = d;
        }
        for (; x < width; ++x) to[x] = table[from[x]];
    }
}

} // namespace desktop
