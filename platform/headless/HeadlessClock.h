// The virtual millisecond timer of the headless backend. It moves only when
// the game sleeps, and by the work time charged to every game update, so a
// run is the same whatever the machine does meanwhile.
#pragma once
#include <cstdint>

namespace headless {

extern uint32_t clockMs; // what timeMs() returns
extern uint32_t workMs;  // added by every updateDone()

} // namespace headless
