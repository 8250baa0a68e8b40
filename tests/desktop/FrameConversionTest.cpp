#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/FrameConversion.h"

using namespace desktop;

TEST(FrameConversion, EveryPixelIsItsPaletteColourAndPaddingIsLeftAlone) {
    platform::PaletteColour colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    uint32_t table[256];
    buildPixelTable(colours, table);
    EXPECT_EQ(table[0], 0xFF00FF00u);
    EXPECT_EQ(table[200], 0xFFC83758u);

    // An odd width leaves a tail after the groups of four; the pitch has
    // room for three more pixels per row that must stay untouched.
    const int width = 7, height = 3, pitchPixels = 10;
    std::vector<uint8_t> frame(width * height);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i * 37 + 5);
    std::vector<uint32_t> out(pitchPixels * height, 0x12345678u);
    convertFrame(frame.data(), width, height, table, out.data(), pitchPixels * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < pitchPixels; ++x)
            EXPECT_EQ(out[y * pitchPixels + x], x < width ? table[frame[y * width + x]] : 0x12345678u) << x << "," << y;
}
