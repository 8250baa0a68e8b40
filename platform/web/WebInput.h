// The page's mouse and keyboard in the terms the game was written against:
// mouse messages in back-buffer pixels with their key-state flags, and the
// asynchronous key state by virtual-key code. The page reports what the
// browser saw; this class decides what reaches the game, so the rules can
// be checked without a browser.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "platform/Window.h"
#include "platform/common/KeyStateTable.h"

namespace web {

// Buttons as the DOM numbers them in a mouse event's `buttons` mask.
enum : uint32_t {
    DOM_LEFT_MASK = 1,
    DOM_RIGHT_MASK = 2,
    DOM_MIDDLE_MASK = 4,
};

// Modifier keys held during a mouse event.
enum : uint32_t {
    MODIFIER_SHIFT = 1,
    MODIFIER_CONTROL = 2,
};

// The key-state flags of a mouse message from the DOM's button mask and
// the modifiers held.
uint32_t mouseKeyFlags(uint32_t domButtons, uint32_t modifiers);

// The virtual-key code of a key by the DOM's `code` (its place on the
// keyboard, whatever the layout prints on it); 0 for keys the game has no
// code for.
int virtualKeyOfCode(const std::string& code);

class WebInput {
public:
    // A move of the pointer, (x, y) in back-buffer pixels. Moves off the
    // play field reach nobody.
    void mouseMove(int x, int y, bool onField, uint32_t domButtons, uint32_t modifiers);
    // A button (the DOM's button number: 0 left, 1 middle, 2 right) going
    // down or up; domButtons is the mask after the change.
    void mouseButton(int domButton, bool down, int x, int y, bool onField, uint32_t domButtons, uint32_t modifiers);
    void key(const std::string& code, bool down);
    // The page lost the keyboard: keys let go elsewhere never come up here.
    void focusLost();

    bool hasMessage() const { return !queue.empty(); }
    platform::Message takeMessage();
    void push(const platform::Message& message) { queue.push_back(message); }
    void clear() { queue.clear(); }

    int16_t keyState(int virtualKey) { return keys.query(virtualKey); }

private:
    std::deque<platform::Message> queue;
    platform::KeyStateTable keys;
    // Buttons pressed on the play field: their release always reaches the
    // game, wherever the pointer is by then, so no button stays held.
    uint32_t buttonsOnField = 0;
};

} // namespace web
