// The mouse: the left button is the primary control, the right button the
// secondary. The window procedure writes the held values and the position;
// poll turns a release into a click.
#pragma once
#include <cstdint>

#include "engine/InputDevice.h"

class MouseState : public InputDevice {
public:
    void poll() override;

    // A mouse move: key-state flags and position as the window message
    // carries them. A move with the left button alone (no other button or
    // modifier) holds the primary control, one with the right button alone
    // the secondary; a move never releases a button.
    void mouseMove(uintptr_t keyFlags, intptr_t position);

    uint16_t x = 0;
    uint16_t y = 0;
    int32_t previousPrimaryHeld = 0;
    int32_t previousSecondaryHeld = 0;
};

extern MouseState mouseState;
