// The page keeps no list of finished games and shows the game's own motion;
// the browser's own settings are the player's comforts here.
#include "platform/Comforts.h"

namespace platform {

void reportFinishedGame(const FinishedGame&) {}

bool reducedMotion() { return false; }

} // namespace platform
