/*
 * Checks the pixel work on images in memory: copying, filling, resizing and the handling of the
 * transparent value 236. The clipping tests start from a cleared 420 x 300 image and compare its
 * whole area with a rectangle given in the case table, so a stray write shows as well as a missing
 * one. The transparency flag is stored beside the pixels and steers how a copy is made, so it has
 * to be refreshed after pixels are written directly.
 */
#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "gfx/Screen.h"
#include "unit/gfx/GfxFixtures.h"

namespace {

// Values run from 1 to 200, so a copied pixel is neither the 0 of a cleared destination nor the
// transparent 236. One step right adds 1 and one step down adds 7, which makes a shifted copy
// visible.
uint8_t sourceValue(int i, int j) { return static_cast<uint8_t>(1 + (i + 7 * j) % 200); }

} // namespace

TEST(ImageTest, BlitClipsToTheDestination) {
    struct Case {
        int w, h, x, y;
        // The destination rectangle that receives pixels, and the source
        // pixel that lands on its top-left corner.
        int dx, dy, cw, ch, sx, sy;
    };
    const Case cases[] = {
        {9, 13, -9, 0, 0, 0, 0, 0, 0, 0},  // ends exactly at the left border
        {9, 13, -8, 0, 0, 0, 1, 13, 8, 0}, // only the last column
        {9, 13, 0, -13, 0, 0, 0, 0, 0, 0},
        {9, 13, 0, -12, 0, 0, 9, 1, 0, 12},      // only the last row
        {9, 13, 415, 295, 415, 295, 5, 5, 0, 0}, // the top-left 5 x 5
        {9, 13, 420, 0, 0, 0, 0, 0, 0, 0},
        {9, 13, 0, 300, 0, 0, 0, 0, 0, 0},
        {9, 13, -3, -4, 0, 0, 6, 9, 3, 4},
        {500, 400, 0, 0, 0, 0, 420, 300, 0, 0}, // larger than the destination
        {500, 400, -40, -50, 0, 0, 420, 300, 40, 50},
        {9, 13, 100, 50, 100, 50, 9, 13, 0, 0},
    };
    for (const Case& c : cases) {
        Image destination(420, 300);
        Image source(c.w, c.h);
        for (int j = 0; j < c.h; j++)
            for (int i = 0; i < c.w; i++) source.pixels[j * c.w + i] = sourceValue(i, j);
        destination.blit(source, c.x, c.y);
        // Wrong pixels are counted, so a failing case gives one message instead of thousands.
        int wrong = 0;
        for (int Y = 0; Y < 300; Y++)
            for (int X = 0; X < 420; X++) {
                bool inside = X >= c.dx && X < c.dx + c.cw && Y >= c.dy && Y < c.dy + c.ch;
                // For the 9 x 13 source at (-3, -4), destination (0, 0) must hold source pixel (3,
                // 4), which is 1 + 3 + 28 = 32. Outside the rectangle the 0 must survive.
                uint8_t expected = inside ? sourceValue(c.sx + X - c.dx, c.sy + Y - c.dy) : 0;
                wrong += destination.pixels[Y * 420 + X] != expected;
            }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " at (" << c.x << ", " << c.y << ")";
    }
}

TEST(ImageTest, TransparencyIsJudgedWithoutTheLastPixel) {
    struct Case {
        Bytes pixels;
        int w, h;
        bool transparent;
        Bytes afterBlit; // onto a destination of 9s
    };
    const Case cases[] = {
        {{1, 236, 3, 4, 5, 6}, 3, 2, true, {1, 9, 3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 236}, 3, 2, false, {1, 2, 3, 4, 5, 236}}, // opaque copies 236 too
        {{236}, 1, 1, false, {236}},
        {{236, 236}, 2, 1, true, {9, 9}},
    };
    for (const Case& c : cases) {
        Image source(c.w, c.h);
        std::copy(c.pixels.begin(), c.pixels.end(), source.pixels);
        // Writing through the pixel pointer does not touch the flag, so it is worked out here. In
        // the last case the first 236 sets it, and the copy then skips both pixels, the last one
        // included.
        source.updateTransparency();
        EXPECT_EQ(source.hasTransparency, c.transparent);
        Image destination(c.w, c.h);
        destination.fillRect(0, 0, c.w, c.h, 9);
        destination.blit(source, 0, 0);
        EXPECT_EQ(Bytes(destination.pixels, destination.pixels + destination.pixelCount), c.afterBlit);
    }
}

TEST(ImageTest, FillClipsToTheImage) {
    struct Case {
        int x, y, w, h;
        int fx, fy, fw, fh; // the rectangle that ends up filled
    };
    // A negative corner shortens the rectangle as well as moving it: 10 x 10 at (-5, -5) leaves 5
    // x 5 at (0, 0). A negative or zero size fills nothing.
    const Case cases[] = {
        {-5, -5, 10, 10, 0, 0, 5, 5},
        {415, 295, 10, 10, 415, 295, 5, 5},
        {10, 10, -3, 5, 0, 0, 0, 0},
        {10, 10, 5, 0, 0, 0, 0, 0},
        {420, 0, 5, 5, 0, 0, 0, 0},
        {0, 300, 5, 5, 0, 0, 0, 0},
        {-500, 0, 10, 10, 0, 0, 0, 0},
        {-10, -10, 1000, 1000, 0, 0, 420, 300},
        {3, 4, 2, 1, 3, 4, 2, 1},
    };
    for (const Case& c : cases) {
        Image image(420, 300);
        image.fillRect(c.x, c.y, c.w, c.h, 0x1FF); // the low 8 bits count
        // The colour is remembered even when clipping leaves nothing to fill.
        EXPECT_EQ(image.fillColour, 0xFF);
        int wrong = 0;
        for (int Y = 0; Y < 300; Y++)
            for (int X = 0; X < 420; X++) {
                bool inside = X >= c.fx && X < c.fx + c.fw && Y >= c.fy && Y < c.fy + c.fh;
                wrong += image.pixels[Y * 420 + X] != (inside ? 0xFF : 0);
            }
        EXPECT_EQ(wrong, 0) << "(" << c.x << ", " << c.y << ", " << c.w << ", " << c.h << ")";
    }
}

TEST(ImageTest, ResizeGivesClearedMemoryAndKeepsTheTransparencyFlag) {
    Image image;
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.pixelCount, 256);
    // The flag is set by hand and must outlast the resize, although the cleared pixels contain no
    // 236. Whoever fills the new pixels has to refresh it.
    image.hasTransparency = true;
    image.resize(3, 5);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 5);
    EXPECT_EQ(image.pixelCount, 15);
    EXPECT_TRUE(image.hasTransparency);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 15), Bytes(15, 0));
    // With one side 0 there are no pixels, and copying such an image, even onto itself, must do
    // nothing.
    image.resize(0, 7);
    EXPECT_EQ(image.pixelCount, 0);
    image.blit(image, 0, 0);
}

TEST(ImageTest, NothingIsDrawnWhileAnImageHasNoPixels) {
    Screen screen(420, 300); // not created: no pixels
    ASSERT_EQ(screen.pixels, nullptr);
    Image picture(9, 13);
    screen.blit(picture, 0, 0);
    screen.fillRect(0, 0, 420, 300, 3);
    screen.drawImage(picture, 5, 5);
    Image target(9, 13);
    target.fillRect(0, 0, 9, 13, 4);
    target.blit(screen, 0, 0); // nor is anything read from it
    EXPECT_EQ(target.pixels[0], 4);

    // Image::draw without a Screen at all.
    Screen* saved = theScreen;
    // Drawing has two cases to survive: no Screen at all, and a Screen that has a size but no
    // pixels. The old pointer is restored afterwards because screen is local to this test.
    theScreen = nullptr;
    picture.draw(0, 0);
    theScreen = &screen;
    picture.draw(0, 0);
    theScreen = saved;
}
