// One wave front of the signal, moving cell by cell and turned by deflectors.
#pragma once
#include <cstddef>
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

    // From a pool, so that the pulses of a transmission lie together in
    // memory: see engine/SlotPool.h.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);
};
