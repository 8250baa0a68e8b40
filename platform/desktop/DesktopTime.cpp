#include <chrono>
#include <thread>

#include "platform/Time.h"

namespace platform {

uint32_t timeMs() {
    using namespace std::chrono;
    // The low 32 bits of a steady count wrap like the counter the game was
    // built for; every reader takes differences.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int64_t calendarSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace platform
