// The tray on the mast: offers the next deflector to take and, while the
// transmission runs, sends out the signal pulses.
#pragma once
#include <cstdint>

#include "gfx/Actor.h"

struct PlayContext;

class DeflectorTray : public Actor {
public:
    explicit DeflectorTray(PlayContext& play);
    ~DeflectorTray() override;
    void move() override;
    void update() override;

    void resetForLevel();
    // Returns the kind that was on offer and offers a new random one.
    int32_t takeOffer();
    void setSignalSpeed(int32_t speed);

    float currentSpeed = 2.0f;   // pixels per frame of every pulse in flight
    float requestedSpeed = 2.0f; // takes effect at the next emission
    int32_t emitInterval = 0;
    int32_t emitCounter = 0;
    int32_t offeredKind = 0;
    PlayContext& play;
};
