#include <windows.h>

#include "platform/System.h"

namespace platform {

void raiseProcessPriority() { SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS); }

uint32_t processorType() {
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    // A 64-bit system reports its own number; the game counts every x86
    // of the Pentium family or later as 586, as the other programs do.
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
    case PROCESSOR_ARCHITECTURE_AMD64: return 586;
    default: return 0;
    }
}

uint32_t processorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors ? info.dwNumberOfProcessors : 1;
}

} // namespace platform
