// Scripted runs keep no list of their own and always show the game's own
// motion, so their reports and frames are those of the game alone.
#include "platform/Comforts.h"
#include "platform/common/RunRecorder.h"

namespace platform {

void reportFinishedGame(const FinishedGame&) {}

bool reducedMotion() { return runRecorder().value(DoorTag::REDUCED_MOTION, 0) != 0; }

} // namespace platform
