// The one random number generator of the process: state = state * 214013 +
// 2531011 (mod 2^32), each draw giving bits 16 to 30 of the new state. Every
// new game seeds it from the millisecond clock; a choice among n is
// randomNext() % n.
#pragma once
#include <cstdint>

void seedRandom(uint32_t seed);
// 0 to 32767.
int randomNext();
