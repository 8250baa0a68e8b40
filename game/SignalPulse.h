// One wave front of the signal, moving cell by cell and turned by deflectors.
#pragma once
#include <cstdint>

#include "gfx/Actor.h"

struct PlayContext;

class SignalPulse : public Actor {
public:
    explicit SignalPulse(PlayContext& play);
    ~SignalPulse() override;
    void move() override;
    void update() override;
    void stopSignal();

    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t lastCell = -1; // last cell handled to the end
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t direction = 2; // 0 right, 1 down, 2 left, 3 up
    PlayContext& play;
};
