/*
 * All callers share one state, so each draw shifts the results of later ones.
 */
#include "engine/Random.h"

namespace {
uint32_t randomState = 0;
}

void seedRandom(uint32_t seed) { randomState = seed; }

// From state 0, which also holds before any seeding, the first draw is 2531011 >> 16 = 38.
int randomNext() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}
