// Fixed answers, so that a run does not depend on the machine it runs on.
#include "platform/System.h"

namespace platform {

void raiseProcessPriority() {}

// No program file to read: whatever is measured over it is the same on
// every machine and every build.
std::string ownFileName() { return std::string(); }

uint32_t processorType() { return 586; }
uint32_t processorCount() { return 1; }

} // namespace platform
