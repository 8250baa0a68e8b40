#include <chrono>
#include <thread>

#include "platform/Time.h"
#include "platform/common/RunRecorder.h"
#include "platform/desktop/ReplayPace.h"

namespace platform {

uint32_t timeMs() {
    return static_cast<uint32_t>(runRecorder().value(DoorTag::TIME, desktop::ReplayPace::liveClockMs()));
}

// A replay keeps its pace where it hands out the recorded times, so its
// frames wait there and not here.
void sleepMs(uint32_t milliseconds) {
    if (!runRecorder().replaying()) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t calendarSeconds() {
    using namespace std::chrono;
    return runRecorder().value(DoorTag::CALENDAR, duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void updateDone() {}

} // namespace platform
