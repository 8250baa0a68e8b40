/*
 * Counts down by measuring the time since start rather than by counting calls, so irregular ticks
 * do not make it drift. createDisplays has to come first: until then the other calls do nothing,
 * except that setLimit still stores the minutes. After that the order is setLimit, start, then
 * repeated tick and draw.
 */
#include "game/CountdownClock.h"

#include "game/ImageSets.h"
#include "gfx/NumberDisplay.h"
#include "gfx/Screen.h"
#include "platform/Time.h"

CountdownClock::CountdownClock() = default;
CountdownClock::~CountdownClock() = default;

void CountdownClock::createDisplays() {
    minutesDisplay.reset();
    secondsDisplay.reset();
    minutesDisplay = std::make_unique<NumberDisplay>(&digitImages, theScreen);
    secondsDisplay = std::make_unique<NumberDisplay>(&digitImages, theScreen);
    for (NumberDisplay* display : {minutesDisplay.get(), secondsDisplay.get()}) {
        display->alignment = NumberDisplay::ALIGN_RIGHT;
        display->minDigits = 2;
    }
    hasDisplays = true;
}

void CountdownClock::setDisplayPosition(int32_t x, int32_t y, int32_t gap, int32_t spacing) {
    if (!hasDisplays) {
        return;
    }
    minutesDisplay->setPosition(x, y);
    secondsDisplay->setPosition(x + gap, y);
    minutesDisplay->spacing = spacing;
    secondsDisplay->spacing = spacing;
}

void CountdownClock::setLimit(int32_t m, int32_t s) {
    if (m < 0) {
        m = 0;
    }
    if (s < 0) {
        s = 0;
    }
    // Only the minutes are kept for the countdown; the seconds are merely displayed. A limit of
    // 2:30 shows as such until start, which then counts from 2 minutes.
    minutes = m;
    if (hasDisplays) {
        minutesDisplay->set(storedCount(m));
        secondsDisplay->set(storedCount(s));
    }
}

void CountdownClock::start() {
    if (!hasDisplays) {
        return;
    }
    // Kept in the counters' excess-one form; unsigned, as the timer wraps.
    startTime.set(static_cast<int32_t>(platform::timeMs() + 1u));
    minutesDisplay->set(storedCount(minutes));
    // Must be cleared before tick, which returns at once on an expired clock. That first tick
    // already moves a limit of 2 minutes to 1:59.
    expired = false;
    tick();
}

void CountdownClock::tick() {
    if (!hasDisplays || expired) {
        return;
    }
    // The timer wraps, so the difference is taken unsigned; the 2 ms come
    // off before dividing, which makes the first clock second 202 ms long.
    uint32_t started = static_cast<uint32_t>(startTime.get()) - 1u;
    int32_t sinceStart = static_cast<int32_t>(platform::timeMs() - started - 2u);
    // Right after start the difference is about -2; signed division rounds it towards zero, so
    // elapsed begins at 0.
    int32_t elapsed = sinceStart / msPerSecond;
    // With a limit of 3 and 75 elapsed, this gives 59 - 15 = 44 seconds and 3 - 1 - 1 = 1 minute.
    secondsDisplay->set(storedCount(59 - elapsed % 60));
    minutesDisplay->set(storedCount(minutes - 1 - elapsed / 60));
    if (elapsed >= minutes * 60) {
        expired = true;
        // At exactly 180 elapsed of 3 minutes the formula above gives 59 seconds, so they are
        // forced to 0. The minutes keep their negative value.
        secondsDisplay->set(storedCount(0));
    }
}

// Negative once the clock has expired. Unlike the state report, this reads through the shadow
// check and may raise tamperFlag.
int32_t CountdownClock::minutesLeft() {
    if (!hasDisplays) {
        return 0;
    }
    return minutesDisplay->countOf();
}

void CountdownClock::draw() {
    if (!hasDisplays) {
        return;
    }
    minutesDisplay->draw();
    secondsDisplay->draw();
}
