// Time for the game: a wrapping millisecond counter, a real sleep, and
// calendar seconds. The frame pacing, the play timer and the countdown all
// take differences of timeMs() in unsigned 32-bit arithmetic, so a wrap of
// the counter is harmless.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since some fixed point; wraps after about 49.7 days.
uint32_t timeMs();

// Gives the processor away for about this many milliseconds.
void sleepMs(uint32_t milliseconds);

// Whole seconds of the calendar clock (the processor speed count reads it).
int64_t calendarSeconds();

// One game update has been done. The real clock ignores this; the headless
// clock charges each update the work time it was told to simulate.
void updateDone();

} // namespace platform
