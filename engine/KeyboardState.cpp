#include "engine/KeyboardState.h"

#include "platform/Keyboard.h"

KeyboardState keyboardState;

namespace {

// Per arrow key, in the order of the direction codes.
constexpr int32_t ARROW_KEYS[4] = {platform::VKEY_RIGHT, platform::VKEY_DOWN, platform::VKEY_LEFT, platform::VKEY_UP};

} // namespace

KeyboardState::KeyboardState(KeyReader keyReader) : reader(keyReader ? keyReader : platform::asyncKeyState) {
    for (int k = 0; k < 4; k++) previousStates[k] = this->reader(ARROW_KEYS[k]);
}

void KeyboardState::pushKey(int32_t key) {
    for (int i = 3; i > 0; i--) keyHistory[i] = keyHistory[i - 1];
    keyHistory[0] = key;
}

void KeyboardState::removeKey(int32_t key) {
    for (int i = 0; i < 4; i++) {
        if (keyHistory[i] != key) continue;
        for (int j = i; j < 3; j++) keyHistory[j] = keyHistory[j + 1];
        keyHistory[3] = 0;
        return;
    }
}

void KeyboardState::poll() {
    int32_t raw[4];
    for (int k = 0; k < 4; k++) raw[k] = reader(ARROW_KEYS[k]);
    bool space = reader(platform::VKEY_SPACE) != 0;
    bool enter = reader(platform::VKEY_RETURN) != 0;

    horizontalEvent = 0;
    verticalEvent = 0;
    primaryEvent = 0;
    secondaryEvent = 0;

    // Left and up come after right and down, so they win when both keys of
    // an axis go down in the same frame.
    constexpr int32_t PRESS_EVENTS[4] = {+1, +1, -1, -1};
    for (int k = 0; k < 4; k++) {
        if (raw[k] == 0) {
            removeKey(ARROW_KEYS[k]);
        } else if (previousStates[k] == 0) {
            pushKey(ARROW_KEYS[k]);
            if (k == RIGHT || k == LEFT) horizontalEvent = PRESS_EVENTS[k];
            else verticalEvent = PRESS_EVENTS[k];
        }
    }

    if (space && primaryHeld == 0) primaryEvent = 1;
    if (enter && secondaryHeld == 0) secondaryEvent = 1;

    for (int k = 0; k < 4; k++) positions[k] = 4;
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 4; k++)
            if (keyHistory[i] == ARROW_KEYS[k]) positions[k] = i;

    // Right and down count whenever held; left and up only once pressed
    // since construction, because only then do they sit in the history.
    horizontal = raw[RIGHT] ? 1 : 0;
    if (raw[LEFT] && positions[LEFT] < positions[RIGHT]) horizontal = -1;
    vertical = raw[DOWN] ? 1 : 0;
    if (raw[UP] && positions[UP] < positions[DOWN]) vertical = -1;

    primaryHeld = space ? 1 : 0;
    secondaryHeld = enter ? 1 : 0;

    for (int k = 0; k < 4; k++)
        if (keyHistory[0] == ARROW_KEYS[k]) lastDirection = k;

    for (int k = 0; k < 4; k++) previousStates[k] = raw[k];
}
