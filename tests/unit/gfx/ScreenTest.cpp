/*
 * Checks how colours travel from the bytes of a bitmap into a Screen and on to the presented
 * frame. The first two tests take the readers alone: one computes how many colours a header calls
 * for, the other copies those that are really stored. The Screen tests pass generated bitmaps to
 * createFrom, which fills the header, the colour table and the logical palette and provides the
 * back buffer. They share the global paletteRealizeRequested, which present clears only once
 * createFrom has succeeded.
 */
#include <gtest/gtest.h>

#include "gfx/BitmapInfo.h"
#include "gfx/Screen.h"
#include "platform/headless/HeadlessDisplay.h"
#include "unit/gfx/GfxFixtures.h"

// At up to 8 bits a non-zero clrUsed wins, otherwise the count is two to the power of the bit
// count, so 4 bits give 16. 24 bits give 0 even when clrUsed is 5, and so do headers shorter than
// 40 bytes. The count is not capped: 1000 stays 1000.
TEST(BitmapColoursTest, CountFollowsTheHeader) {
    struct Case {
        uint32_t headerSize;
        uint16_t bitCount;
        uint32_t clrUsed;
        uint32_t count;
    };
    const Case cases[] = {
        {40, 8, 0, 256},
        {40, 8, 16, 16},
        {40, 4, 0, 16},
        {40, 1, 0, 2},
        {40, 24, 0, 0},
        {40, 24, 5, 0},
        {12, 8, 0, 0},
        {36, 8, 0, 0},
        {124, 8, 0, 256},
        {40, 8, 1000, 1000},
    };
    for (const Case& c : cases) {
        Bytes bytes = bitmapBytes(9, 13, c.bitCount, c.clrUsed, 0, {}, c.headerSize);
        BitmapInfoHeader header;
        ASSERT_TRUE(readBitmapInfoHeader(bytes.data(), static_cast<uint32_t>(bytes.size()), header));
        EXPECT_EQ(bitmapColourCount(header), c.count) << c.headerSize << " " << c.bitCount << " " << c.clrUsed;
    }
}

// The number taken is the smallest of the header's count, 256 and the whole four-byte entries
// present. With 100 entries and 3 odd bytes that is 100, as the rest makes no entry.
TEST(BitmapColoursTest, TakesOnlyColoursThatAreThere) {
    struct Case {
        uint32_t clrUsed, stored, extraBytes;
        uint32_t taken;
    };
    const Case cases[] = {
        {0, 256, 0, 256},    // all of them
        {1000, 256, 0, 256}, // more counted than a palette holds
        {0, 100, 3, 100},    // the table is cut short
        {7, 10, 0, 7},
    };
    for (const Case& c : cases) {
        Bytes bytes = bitmapBytes(9, 13, 8, c.clrUsed, c.stored, Bytes(c.extraBytes, 0));
        RgbQuad colours[256];
        // A mark in the last entry: when fewer than 256 colours are taken, it must still be there
        // afterwards.
        colours[255].rgbRed = 99;
        uint32_t taken = readBitmapColours(bytes.data(), static_cast<uint32_t>(bytes.size()), colours);
        EXPECT_EQ(taken, c.taken);
        for (uint32_t i = 0; i < taken; i++) {
            EXPECT_EQ(colours[i].rgbBlue, i);
            EXPECT_EQ(colours[i].rgbGreen, 255 - i);
            EXPECT_EQ(colours[i].rgbRed, i / 2);
            EXPECT_EQ(colours[i].rgbReserved, 0);
        }
        if (taken < 256) {
            EXPECT_EQ(colours[255].rgbRed, 99);
        }
    }
    // Three bytes do not even hold the four-byte size field that opens a header.
    Bytes tiny = {40, 0, 0};
    RgbQuad colours[256];
    EXPECT_EQ(readBitmapColours(tiny.data(), 3, colours), 0u);
}

// The request flag is global, so it is cleared before and after each test; one left standing would
// change what the next present does.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { paletteRealizeRequested = false; }
    void TearDown() override { paletteRealizeRequested = false; }
    Bytes palette = bitmapBytes(9, 13, 8, 0, 256, Bytes(16 * 13, 0));
};

TEST_F(ScreenTest, CreateFillsTheBitmapInfoAndPaletteFromTheBitmap) {
    Screen screen(420, 300);
    EXPECT_EQ(screen.pixels, nullptr);
    EXPECT_TRUE(screen.borrowedPixels);
    screen.createFrom(palette.data(), static_cast<uint32_t>(palette.size()));
    ASSERT_TRUE(screen.created);
    ASSERT_NE(screen.pixels, nullptr);

    const BitmapInfoHeader& h = screen.bitmapInfo.header;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 420);
    // A negative height means rows run from the top down, so the first byte of the buffer is the
    // top-left pixel.
    EXPECT_EQ(h.biHeight, -300);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(h.biClrImportant, 256u);
    EXPECT_EQ(screen.logicalPalette.version, 0x300);
    EXPECT_EQ(screen.logicalPalette.entryCount, 256);
    for (int i = 0; i < 256; i++) {
        const RgbQuad& c = screen.bitmapInfo.colours[i];
        const PaletteEntry& e = screen.logicalPalette.entries[i];
        EXPECT_EQ(c.rgbBlue, i);
        EXPECT_EQ(c.rgbReserved, 0);
        EXPECT_EQ(e.peRed, c.rgbRed);
        EXPECT_EQ(e.peGreen, c.rgbGreen);
        EXPECT_EQ(e.peBlue, c.rgbBlue);
        EXPECT_EQ(e.peFlags, PC_NOCOLLAPSE);
    }

    // Drawing now lands in the back buffer.
    screen.fillRect(419, 299, 1, 1, 5);
    // The filled corner is at 299 * 420 + 419 = 125999, the last byte of the buffer.
    EXPECT_EQ(screen.pixels[420 * 300 - 1], 5);

    // A second createFrom keeps the same buffer. This bitmap stores no colours, so the earlier
    // ones stay: entry 10 still has green 255 - 10 = 245.
    uint8_t* first = screen.pixels;
    Bytes other = bitmapBytes(9, 13, 8, 0, 0, {});
    screen.createFrom(other.data(), static_cast<uint32_t>(other.size()));
    EXPECT_EQ(screen.pixels, first);
    EXPECT_EQ(screen.bitmapInfo.colours[10].rgbGreen, 245);
}

// The size asked for lasts only until createFrom, which sets 420 x 300; drawing must then be
// clipped to the new size, or it would run past the buffer.
TEST_F(ScreenTest, BackBufferIsAlways420By300) {
    Screen screen(640, 480);
    EXPECT_EQ(screen.view.width, 640);
    screen.createFrom(palette.data(), static_cast<uint32_t>(palette.size()));
    ASSERT_TRUE(screen.created);
    EXPECT_EQ(screen.width, 420);
    EXPECT_EQ(screen.height, 300);
    screen.fillRect(0, 0, 640, 480, 1); // stays inside the buffer
    screen.setView(0, 0, 420, 300);
    EXPECT_EQ(screen.view.height, 300);
}

TEST_F(ScreenTest, PaletteRequestIsConsumedOnlyByAPresentAfterCreate) {
    Screen screen(420, 300);
    paletteRealizeRequested = true;
    screen.present();
    EXPECT_TRUE(paletteRealizeRequested);

    // Twelve bytes cannot hold the 40-byte header, so createFrom fails and the following present
    // must leave the request alone.
    Bytes cut(palette.begin(), palette.begin() + 12); // no bitmap
    screen.createFrom(cut.data(), 12);
    EXPECT_FALSE(screen.created);
    EXPECT_EQ(screen.bitmapInfo.header.biHeight, -300); // written before the bitmap is looked at
    screen.present();
    EXPECT_TRUE(paletteRealizeRequested);

    screen.createFrom(palette.data(), static_cast<uint32_t>(palette.size()));
    screen.present();
    EXPECT_FALSE(paletteRealizeRequested);
}

// A 24-bit bitmap has no colours to take, yet creation succeeds. The generated entry 1 has blue 1,
// so reading 0 shows that the four stored entries were ignored.
TEST_F(ScreenTest, NotEightBitsGivesABlackPalette) {
    Bytes deep = bitmapBytes(9, 13, 24, 0, 4, {});
    Screen screen(420, 300);
    screen.createFrom(deep.data(), static_cast<uint32_t>(deep.size()));
    EXPECT_TRUE(screen.created);
    EXPECT_EQ(screen.bitmapInfo.colours[1].rgbBlue, 0);
    EXPECT_EQ(screen.logicalPalette.entries[1].peBlue, 0);
}

// After resize the image's pixels and the back buffer are separate memory. Filling one with 7 and
// the other with 9 tells which of them present shows.
TEST_F(ScreenTest, ResizeGivesTheImageOwnMemoryAndKeepsTheBackBuffer) {
    Screen screen(420, 300);
    screen.createFrom(palette.data(), static_cast<uint32_t>(palette.size()));
    ASSERT_TRUE(screen.created);
    screen.fillRect(0, 0, 420, 300, 7);
    uint8_t* backBuffer = screen.pixels;

    screen.resize(10, 10);
    EXPECT_FALSE(screen.borrowedPixels);
    EXPECT_NE(screen.pixels, backBuffer);
    screen.fillRect(0, 0, 10, 10, 9);
    // What is shown is still the whole back buffer, not the small picture.
    screen.present();
    const headless::PresentedFrame& frame = headless::lastPresentedFrame();
    ASSERT_EQ(frame.pixels.size(), 420u * 300u);
    EXPECT_EQ(frame.pixels.front(), 7);
    EXPECT_EQ(frame.pixels.back(), 7);
    // The destructor frees both, each exactly once (the sanitiser build
    // tells a leak or a double free).
}
