// What a map tile is to the signal and to the player's hand.
#pragma once

enum class TileKind {
    GROUND,    // grass or a tree: a deflector may be put here
    DEFLECTOR, // one of the four deflectors, tile = kind + 2
    HOUSE,     // a house the signal has not reached yet
    LIT_HOUSE, // the same house once reached (unlit tile + 1)
    ROCK,      // a piece of a rock: stops the signal
};
