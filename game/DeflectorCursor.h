// The player's hand: follows the mouse, takes the offered deflector, clicks
// the mast top, places, replaces and removes deflectors on the map.
#pragma once
#include <cstdint>

#include "gfx/Actor.h"

struct PlayContext;

class DeflectorCursor : public Actor {
public:
    explicit DeflectorCursor(PlayContext& play);
    ~DeflectorCursor() override;
    void move() override;
    void update() override;

    void reset();
    void startBusy(int32_t frames);
    void shortPause();

    bool busy = false;     // a long pause runs; the tray hides its offer
    int32_t heldKind = -1; // deflector kind in the hand, -1 for none
    int32_t pauseFrames = 0;
    PlayContext& play;
};
