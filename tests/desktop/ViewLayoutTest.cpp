/*
 * Pins the arithmetic that fits the game field, with the menu strip above it, into a window or
 * screen at whole-number scales. The expected numbers rest on an unscaled field of 420 x 300 and a
 * strip of 20, so a window takes 420 x 320 per step of scale. The tests cover choosing a scale,
 * placing the window, laying out its inside and mapping output pixels back to the field.
 */
#include <gtest/gtest.h>

#include "platform/desktop/ViewLayout.h"

using namespace desktop;

TEST(ViewLayout, ComfortableScaleLeavesRoomOnCommonScreens) {
    struct Case {
        int width, height, scale;
    } cases[] = {
        {800, 600, 1},
        {1024, 768, 2},
        {1280, 1024, 2},
        {1920, 1080, 2},
        {2560, 1440, 3},
        {3840, 2160, 5},
        {300, 200, 1},
    };
    // The largest scale that fits is not always the answer: 1920 x 1080 could hold 1260 x 960 at
    // scale 3, yet 2 is expected.
    for (const Case& c : cases) EXPECT_EQ(comfortableScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST(ViewLayout, WindowsAreCentredForTheirOwnSize) {
    struct Case {
        int usableX, usableY, usableWidth, usableHeight, scale, x, y;
    } cases[] = {
        {0, 0, 1600, 1200, 3, 170, 120},
        {0, 0, 1920, 1080, 2, 540, 220},
        {0, 32, 1920, 1048, 2, 540, 236},    // a panel along the top
        {1920, 0, 1280, 1024, 2, 2140, 192}, // a second screen
        {0, 0, 400, 300, 1, 0, 0},           // larger than the screen: the corner stays on it
    };
    for (const Case& c : cases) {
        // The usable area's origin is added after centring: below the panel, y = 32 + (1048 - 640)
        // / 2 = 236.
        WindowPlace place = centredWindow(c.usableX, c.usableY, c.usableWidth, c.usableHeight, FIELD_WIDTH * c.scale,
            (FIELD_HEIGHT + MENU_STRIP_HEIGHT) * c.scale);
        EXPECT_EQ(place.x, c.x) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(place.y, c.y) << c.usableWidth << "x" << c.usableHeight;
    }
}

TEST(ViewLayout, WindowedFieldSitsUnderTheMenuStrip) {
    ViewLayout layout = layoutView(840, 640);
    EXPECT_EQ(layout.scale, 2);
    EXPECT_EQ(layout.menuHeight, 40);
    EXPECT_EQ(layout.fieldX, 0);
    EXPECT_EQ(layout.fieldY, 40);
}

TEST(ViewLayout, FullscreenKeepsAWholeScaleWithBordersAround) {
    ViewLayout layout = layoutView(1920, 1080);
    // The height decides: 1080 / 320 gives 3, while the width alone would allow 4.
    EXPECT_EQ(layout.scale, 3);
    EXPECT_EQ(layout.fieldX, (1920 - 1260) / 2);
    EXPECT_EQ(layout.fieldY, 60 + (1080 - 60 - 900) / 2);
    // Too small for even one pixel per pixel: scale 1, anchored top-left.
    ViewLayout tiny = layoutView(400, 200);
    EXPECT_EQ(tiny.scale, 1);
    EXPECT_EQ(tiny.fieldX, 0);
    EXPECT_EQ(tiny.fieldY, MENU_STRIP_HEIGHT);
}

TEST(ViewLayout, OutputPixelsMapToUnscaledBackBufferPixels) {
    ViewLayout layout = layoutView(1920, 1080); // scale 3, field at (330, 120)
    struct Case {
        int outX, outY;
        bool inside;
        int x, y;
    } cases[] = {
        {330, 120, true, 0, 0},
        {332, 122, true, 0, 0},
        {333, 123, true, 1, 1},
        {330 + 1259, 120 + 899, true, 419, 299},
        {330 + 1260, 120, false, 0, 0},
        {330, 120 + 900, false, 0, 0},
        {329, 500, false, 0, 0},
        {500, 30, false, 0, 0}, // the menu strip
    };
    // The point at x = 329 needs a bounds check before the division, since (329 - 330) / 3
    // truncates to 0, a valid column.
    for (const Case& c : cases) {
        int x = -1, y = -1;
        EXPECT_EQ(toBackBuffer(layout, c.outX, c.outY, x, y), c.inside) << c.outX << "," << c.outY;
        // For points outside, the zeros in the table are only fillers and are not compared.
        if (c.inside) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}
