// Fixed answers, so that a run does not depend on the machine it runs on.
#include "platform/System.h"

namespace platform {

void raiseProcessPriority() {}

// The own file name is the real one (platform/common): a submission
// describes the program that sends it. Nothing the program prints depends
// on it.

uint32_t processorType() { return 586; }
uint32_t processorCount() { return 1; }

} // namespace platform
