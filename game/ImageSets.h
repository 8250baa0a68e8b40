// The picture sets of the game, shared by every Game of the run: the first
// Game loads them, and every later one draws by the indexes of that load.
#pragma once
#include "gfx/ImageSet.h"

extern ImageSet digitImages;     // digits 0..9, the clock colon 10
extern ImageSet bannerImages;    // texts of the level-complete screen
extern ImageSet screenImages;    // full-screen backgrounds, photographs, slogan, game over
extern ImageSet deflectorImages; // offer icons 0..3, carried deflectors 4..7
extern ImageSet tileImages;      // map tiles
extern ImageSet tvImages;        // television pictures
extern ImageSet pulseImages;     // wave fronts by direction

// Loads every set that is still empty; loading appends, so a set is never
// loaded twice.
void loadImageSets();
