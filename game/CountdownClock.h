// The countdown before the transmission: minutes and seconds in the status
// bar, one clock second every 200 ms. While `expired` is set the signal is
// being sent and the clock stands still.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/GuardedInt.h"

class NumberDisplay;

class CountdownClock {
public:
    CountdownClock();
    ~CountdownClock();

    void createDisplays();
    void setDisplayPosition(int32_t x, int32_t y, int32_t gap, int32_t spacing);
    void setLimit(int32_t m, int32_t s);
    void start();
    void tick();
    // The minutes shown; -1 once the countdown has run out.
    int32_t minutesLeft();
    void draw();

    bool expired = false;
    int32_t minutes = 10;
    int32_t msPerSecond = 200;
    bool hasDisplays = false;
    GuardedInt startTime;
    std::unique_ptr<NumberDisplay> minutesDisplay;
    std::unique_ptr<NumberDisplay> secondsDisplay;
};
