// The headless backend hands the runner's shots the last presented frame,
// though it copies the back buffer only when the frame is asked for.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/Screen.h"
#include "platform/Display.h"
#include "platform/headless/HeadlessDisplay.h"
#include "unit/gfx/GfxFixtures.h"

TEST(PresentedFrameTest, ShowsTheLastPresentEvenAfterItsBufferIsGone) {
    headless::resetDisplay();
    Bytes palette = bitmapBytes(9, 13, 8, 0, 256, Bytes(16 * 13, 0));
    auto screen = std::make_unique<Screen>(420, 300);
    screen->createFrom(palette.data(), static_cast<uint32_t>(palette.size()));
    ASSERT_TRUE(screen->created);

    screen->fillRect(0, 0, 420, 300, 7);
    screen->present();
    EXPECT_EQ(headless::lastPresentedFrame().pixels.back(), 7);
    // Presented again with other pixels and released before anyone looked.
    screen->fillRect(0, 0, 420, 300, 9);
    screen->present();
    screen.reset();
    // A new back buffer, never presented, does not count.
    uint8_t* other = platform::createBackBuffer(420, 300);
    const headless::PresentedFrame& frame = headless::lastPresentedFrame();
    ASSERT_EQ(frame.pixels.size(), 420u * 300u);
    EXPECT_EQ(frame.pixels.front(), 9);
    EXPECT_EQ(frame.pixels.back(), 9);
    platform::releaseBackBuffer(other);

    // Memory that is not a back buffer is copied when it is presented.
    Bytes loose(6, 3);
    platform::presentBackBuffer(loose.data(), 3, 2);
    loose.assign(6, 4);
    EXPECT_EQ(headless::lastPresentedFrame().pixels, Bytes(6, 3));
    headless::resetDisplay();
}
