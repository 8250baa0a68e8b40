// The page keeps no list of finished games; the artwork stands still when
// the player has asked the browser for less motion.
#include <emscripten.h>

#include "platform/Comforts.h"
#include "platform/common/RunRecorder.h"

namespace {

// clang-format off
EM_JS(int, web_reduced_motion, (), { return didavavWeb.reducedMotion(); });
// clang-format on

} // namespace

namespace platform {

void reportFinishedGame(const FinishedGame&) {}

bool reducedMotion() { return runRecorder().value(DoorTag::REDUCED_MOTION, web_reduced_motion()) != 0; }

} // namespace platform
