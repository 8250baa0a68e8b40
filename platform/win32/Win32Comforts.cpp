// The Windows program keeps no list of finished games and has no choice of
// less motion yet: it reports nothing and the artwork trembles as designed.
#include "platform/Comforts.h"

namespace platform {

void reportFinishedGame(const FinishedGame&) {}

bool reducedMotion() { return false; }

} // namespace platform
