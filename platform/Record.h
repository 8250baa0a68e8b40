// The record of this run that proves its best score. Both programs keep
// in memory the record of what the platform handed the game, and mark it
// where each finished game ends with a new best score. A score submission
// sends the bytes from here: the record (docs/record-format.md) of the run
// from its start to the end of the game that made the best score, whose
// trailer holds that score. A replay of it (didavav-headless --replay
// FILE --verify) reproduces the score.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// Empty while no game of this run has finished with a score above 0, and
// while a record is being replayed (a replay proves nothing new).
std::vector<uint8_t> bestGameRecord();

} // namespace platform
