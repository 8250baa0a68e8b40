// Fixed answers, so that a run does not depend on the machine it runs on.
#include "platform/System.h"
#include "platform/common/RunRecorder.h"

namespace platform {

void raiseProcessPriority() {}

// The own file name is the real one (platform/common): a submission
// describes the program that sends it. Nothing the program prints depends
// on it.

uint32_t processorType() { return static_cast<uint32_t>(runRecorder().value(DoorTag::PROCESSOR, 586)); }
uint32_t processorCount() { return static_cast<uint32_t>(runRecorder().value(DoorTag::PROCESSOR, 1)); }

} // namespace platform
