// The keyboard: space is the primary control, return the secondary, the
// arrow keys the directions. When both keys of an axis are held, the one
// pressed later wins.
#pragma once
#include <cstdint>

#include "engine/InputDevice.h"

class KeyboardState : public InputDevice {
public:
    using KeyReader = int16_t (*)(int virtualKey);

    // Takes a first reading of the arrow keys, so that a key already held
    // now gives no press. `reader` is the key-state query (the platform's
    // asynchronous key state unless a test supplies its own).
    explicit KeyboardState(KeyReader keyReader = nullptr);

    void poll() override;

    // Direction codes of lastDirection, and the order of the per-key arrays.
    enum : int32_t { RIGHT = 0,
        DOWN = 1,
        LEFT = 2,
        UP = 3 };

    KeyReader reader;
    // Code of the newest arrow key still held; -1 until one is pressed.
    int32_t lastDirection = -1;
    // Virtual-key codes of the held arrow keys, newest first; 0 when empty.
    int32_t keyHistory[4] = {0, 0, 0, 0};
    // Per arrow key (right, down, left, up): its index in keyHistory, or 4.
    // Zero until the first poll works them out.
    int32_t positions[4] = {0, 0, 0, 0};
    // Per arrow key (right, down, left, up): the previous poll's raw reading.
    int32_t previousStates[4] = {0, 0, 0, 0};

private:
    void pushKey(int32_t key);
    void removeKey(int32_t key);
};

extern KeyboardState keyboardState;
