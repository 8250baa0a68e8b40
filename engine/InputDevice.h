// A device with two controls (primary, secondary) and two direction axes,
// each with a held value and an event value that lasts one frame.
#pragma once
#include <cstdint>

class InputDevice {
public:
    InputDevice();
    virtual void poll() = 0;
    virtual ~InputDevice() = default;

    // Clears the primary and both direction events. The secondary event is
    // left alone on purpose: the game never reads it at a level start.
    void clearEvents();

    int32_t primaryHeld = 0;
    int32_t primaryEvent = 0;
    int32_t secondaryHeld = 0;
    int32_t secondaryEvent = 0;
    int32_t vertical = 0;   // -1 up, +1 down
    int32_t horizontal = 0; // -1 left, +1 right
    int32_t verticalEvent = 0;
    int32_t horizontalEvent = 0;
};
