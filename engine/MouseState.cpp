/*
 * Joins two rhythms: window messages change the held values at any moment, and poll compares them
 * with those of the previous poll to find releases.
 */
#include "engine/MouseState.h"

#include "platform/Window.h"

MouseState mouseState;

void MouseState::poll() {
    // A click is reported on release.
    primaryEvent = (primaryHeld == 0 && previousPrimaryHeld != 0) ? 1 : 0;
    secondaryEvent = (secondaryHeld == 0 && previousSecondaryHeld != 0) ? 1 : 0;
    // Saved only after both events are worked out, since they need the old values.
    previousPrimaryHeld = primaryHeld;
    previousSecondaryHeld = secondaryHeld;
}

void MouseState::mouseMove(uintptr_t keyFlags, intptr_t position) {
    if (keyFlags == platform::KEYFLAG_LBUTTON) primaryHeld = 1;
    else if (keyFlags == platform::KEYFLAG_RBUTTON) secondaryHeld = 1;
    // The low word is x and the next word y: 0x00640032 gives x 50, y 100.
    x = static_cast<uint16_t>(position & 0xFFFF);
    y = static_cast<uint16_t>((static_cast<uintptr_t>(position) >> 16) & 0xFFFF);
}
