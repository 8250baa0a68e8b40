// The picture sets of the game, shared by every Game of the run: the first
// Game loads them, and every later one draws by the indexes of that load.
#pragma once
#include "gfx/ImageSet.h"

extern ImageSet digitImages;     // 256: digits 0..9, the clock colon 10
extern ImageSet bannerImages;    // 246: texts of the level-complete screen
extern ImageSet screenImages;    // 260: full-screen backgrounds, photographs, slogan, game over
extern ImageSet deflectorImages; // 261: offer icons 0..3, carried deflectors 4..7
extern ImageSet tileImages;      // 262: map tiles
extern ImageSet tvImages;        // 263: television pictures
extern ImageSet pulseImages;     // 264: wave fronts by direction

// Loads every set that is still empty; loading appends, so a set is never
// loaded twice.
void loadImageSets();
