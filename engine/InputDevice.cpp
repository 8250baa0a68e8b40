/*
 * Zeroes events but not held values, so a button still down stays down.
 */
#include "engine/InputDevice.h"

InputDevice::InputDevice() { clearEvents(); }

void InputDevice::clearEvents() {
    primaryEvent = 0;
    verticalEvent = 0;
    horizontalEvent = 0;
}
