#include "platform/Time.h"
#include "platform/common/RunRecorder.h"
#include "platform/headless/HeadlessClock.h"

namespace headless {

uint32_t clockMs = 1000000;
uint32_t workMs = 0;

namespace {

// Anything that counts calendar seconds does so by reading the clock again
// and again; each read costs a virtual millisecond of calendar time so such
// loops end, without moving the game's timer.
constexpr int64_t CALENDAR_EPOCH = 1000000000;
constexpr int64_t READS_PER_SECOND = 1000;
int64_t calendarReads = 0;

} // namespace

} // namespace headless

namespace platform {

uint32_t timeMs() { return static_cast<uint32_t>(runRecorder().value(DoorTag::TIME, headless::clockMs)); }

void sleepMs(uint32_t milliseconds) { headless::clockMs += milliseconds; }

int64_t calendarSeconds() {
    ++headless::calendarReads;
    return runRecorder().value(DoorTag::CALENDAR,
        headless::CALENDAR_EPOCH + headless::clockMs / 1000 + headless::calendarReads / headless::READS_PER_SECOND);
}

void updateDone() { headless::clockMs += headless::workMs; }

} // namespace platform
