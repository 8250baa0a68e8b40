// Time from the performance counter, in milliseconds that wrap like the
// multimedia timer's, and sleeps at the timer's finest period (set at
// start-up), so the frames keep their 40 ms.
#include <windows.h>

#include <ctime>

#include "platform/Time.h"

namespace platform {

uint32_t timeMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so the product cannot overflow.
    uint64_t seconds = static_cast<uint64_t>(now.QuadPart / frequency.QuadPart);
    uint64_t rest = static_cast<uint64_t>(now.QuadPart % frequency.QuadPart);
    return static_cast<uint32_t>(seconds * 1000 + rest * 1000 / static_cast<uint64_t>(frequency.QuadPart));
}

void sleepMs(uint32_t milliseconds) { Sleep(milliseconds); }

int64_t calendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

void updateDone() {}

} // namespace platform
