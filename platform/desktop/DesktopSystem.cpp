#include <sys/resource.h>

#include <thread>

#include "platform/System.h"

namespace platform {

// An ordinary user may only lower the priority; then the call fails and the
// game runs at the normal one, which keeps 25 frames a second easily.
void raiseProcessPriority() { (void)setpriority(PRIO_PROCESS, 0, -5); }

uint32_t processorType() {
#if defined(__i386__) || defined(__x86_64__)
    return 586; // every x86 that runs this is of the Pentium family or later
#else
    return 0;
#endif
}

uint32_t processorCount() {
    unsigned count = std::thread::hardware_concurrency();
    return count ? count : 1;
}

} // namespace platform
