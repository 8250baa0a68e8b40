// What the game shares with the program around it beyond play itself. No
// rule of the game depends on either: a backend may keep the finished games
// for a list of the player's own, and may ask for the trembling artwork of
// the title and game-over screens to stand still. A backend without such
// comforts reports nothing and always answers false.
#pragma once
#include <cstdint>

namespace platform {

struct FinishedGame {
    int32_t score = 0;
    int32_t levelReached = 1; // 1 for the first level
    uint32_t playTimeMs = 0;  // time spent in this game's levels
};

// Called once for every game that ends, when its game-over hold has run out.
void reportFinishedGame(const FinishedGame& game);

// The player asked for less motion on the screen.
bool reducedMotion();

} // namespace platform
