/*
 * Checks the countdown against a timer that the tests set by hand. The limit is set first, start
 * notes the time, and each tick works out the display from the time passed since then, so a test
 * can jump to any moment with a single tick. Once expired is set, further ticks leave the display
 * as it is.
 */
#include "GameTestSupport.h"

using namespace gametest;

namespace {

class CountdownClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareImageSets();
        clock.createDisplays();
        clock.setDisplayPosition(308, 281, 29, 3);
    }

    void startWithLimit(int minutes) {
        // A limit of 10 minutes starts at 9:59 and not at 10:00.
        clock.setLimit(minutes, 0);
        clock.start();
        startedAt = headless::clockMs;
    }

    // Moves the timer to this many milliseconds after the start, and ticks.
    void tickAt(uint32_t ms) {
        headless::clockMs = startedAt + ms;
        clock.tick();
    }

    int shownMinutes() { return clock.minutesDisplay->countOf(); }
    int shownSeconds() { return clock.secondsDisplay->countOf(); }

    CountdownClock clock;
    uint32_t startedAt = 0;
};

} // namespace

TEST_F(CountdownClockTest, CountsClockSecondsOf200Milliseconds) {
    startWithLimit(10);
    EXPECT_EQ(shownMinutes(), 9);
    EXPECT_EQ(shownSeconds(), 59);
    EXPECT_FALSE(clock.expired);

    struct Case {
        uint32_t ms;
        int minutes, seconds;
        bool expired;
    };
    // The display is 599 less the clock seconds passed: after 60 of them 539 are left, which is
    // 8:59, and after 599 it reads 0:00. That last second still runs in full before the clock
    // expires.
    const Case cases[] = {
        {201, 9, 59, false}, // the first clock second lasts 202 ms
        {202, 9, 58, false},
        {59 * 200 + 2, 9, 0, false},
        {60 * 200 + 2, 8, 59, false},
        {599 * 200 + 2, 0, 0, false},
        {600 * 200 + 1, 0, 0, false},
        {600 * 200 + 2, -1, 0, true}, // shown as 00:00, counted as nothing
    };
    for (const Case& c : cases) {
        tickAt(c.ms);
        EXPECT_EQ(shownMinutes(), c.minutes) << c.ms;
        EXPECT_EQ(shownSeconds(), c.seconds) << c.ms;
        EXPECT_EQ(clock.expired, c.expired) << c.ms;
    }
    EXPECT_EQ(clock.minutesLeft(), -1);
}

TEST_F(CountdownClockTest, CountsOnAcrossTheTimerWrap) {
    // The first start lets the timer cross into the top bit, the second makes it wrap past zero.
    // The time passed must come out as 12002 ms in both.
    for (uint32_t start : {0x7FFFFFFFu, 0xFFFFFF00u}) {
        headless::clockMs = start;
        startWithLimit(10);
        tickAt(60 * 200 + 2);
        EXPECT_EQ(shownMinutes(), 8) << start;
        EXPECT_EQ(shownSeconds(), 59) << start;
        EXPECT_FALSE(clock.expired);
    }
    headless::clockMs = 1000000;
}

TEST_F(CountdownClockTest, AStoppedClockKeepsItsDisplay) {
    startWithLimit(10);
    // 6 * 60 + 32 is 392 clock seconds, and 599 - 392 = 207 is 3:27.
    tickAt((6 * 60 + 32) * 200 + 2); // shows 03:27
    ASSERT_EQ(shownMinutes(), 3);
    ASSERT_EQ(shownSeconds(), 27);

    clock.expired = true; // the mast top was clicked
    tickAt(550 * 200);
    EXPECT_EQ(shownMinutes(), 3);
    EXPECT_EQ(shownSeconds(), 27);
    // Stopping early keeps the minutes, unlike running out, which gives -1.
    EXPECT_EQ(clock.minutesLeft(), 3);
}

TEST_F(CountdownClockTest, ALimitOfZeroOrLessExpiresAtOnce) {
    for (int limit : {0, -3}) {
        startWithLimit(limit);
        EXPECT_TRUE(clock.expired) << limit;
        EXPECT_EQ(clock.minutes, 0);
        EXPECT_EQ(shownSeconds(), 0);
        EXPECT_EQ(clock.minutesLeft(), -1);
    }
}

TEST(CountdownClockWithoutDisplays, DoesNothingUntilItHasDisplays) {
    // No displays are created, so start and tick must return before they touch any; even expired
    // stays false.
    CountdownClock clock;
    clock.setLimit(4, 0);
    clock.start();
    clock.tick();
    EXPECT_FALSE(clock.expired);
}
