#include <chrono>
#include <thread>

#include "platform/Time.h"
#include "platform/common/RunRecorder.h"
#include "platform/desktop/DesktopTime.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

milliseconds pausedTotal{0};
steady_clock::time_point pausedAt;
bool paused = false;

} // namespace

namespace desktop {

void pauseGameClock() {
    if (paused) return;
    paused = true;
    pausedAt = steady_clock::now();
}

void resumeGameClock() {
    if (!paused) return;
    paused = false;
    pausedTotal += std::chrono::duration_cast<milliseconds>(steady_clock::now() - pausedAt);
}

uint32_t gameClockMs() {
    using namespace std::chrono;
    steady_clock::time_point now = paused ? pausedAt : steady_clock::now();
    // The low 32 bits of a steady count wrap like the counter the game was
    // built for; every reader takes differences.
    return static_cast<uint32_t>((duration_cast<milliseconds>(now.time_since_epoch()) - pausedTotal).count());
}

} // namespace desktop

namespace platform {

uint32_t timeMs() {
    return static_cast<uint32_t>(runRecorder().value(DoorTag::TIME, desktop::gameClockMs()));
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

} // namespace platform
