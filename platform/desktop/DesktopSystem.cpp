#include <sys/resource.h>

#include <thread>

#include "platform/System.h"
#include "platform/common/RunRecorder.h"

namespace platform {

// An ordinary user may only lower the priority; then the call fails and the
// game runs at the normal one, which keeps 25 frames a second easily.
void raiseProcessPriority() { (void)setpriority(PRIO_PROCESS, 0, -5); }

namespace {

uint32_t typeLive() {
#if defined(__i386__) || defined(__x86_64__)
    return 586; // every x86 that runs this is of the Pentium family or later
#else
    return 0;
#endif
}

uint32_t countLive() {
    unsigned count = std::thread::hardware_concurrency();
    return count ? count : 1;
}

} // namespace

uint32_t processorType() { return static_cast<uint32_t>(runRecorder().value(DoorTag::PROCESSOR, typeLive())); }
uint32_t processorCount() { return static_cast<uint32_t>(runRecorder().value(DoorTag::PROCESSOR, countLive())); }

} // namespace platform
