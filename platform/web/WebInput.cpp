/*
 * Mouse reports become messages in one queue, while key reports change a table of held keys that
 * is read separately. A mouse report first passes the play field rules, then gets its key flags
 * and a position clamped to the field, and waits in arrival order until takeMessage. Keys never
 * enter the queue, so their order against the mouse messages is not kept.
 */
#include "platform/web/WebInput.h"

#include <algorithm>
#include <cstring>

#include "platform/Keyboard.h"

namespace web {

namespace {

uint32_t buttonMessage(int domButton, bool down) {
    switch (domButton) {
    case 0: return down ? platform::MSG_LBUTTONDOWN : platform::MSG_LBUTTONUP;
    case 1: return down ? platform::MSG_MBUTTONDOWN : platform::MSG_MBUTTONUP;
    case 2: return down ? platform::MSG_RBUTTONDOWN : platform::MSG_RBUTTONUP;
    default: return 0;
    }
}

// The DOM numbers buttons in one order and masks them in another: button 1 is the middle one but
// its bit is 4, and button 2 is the right one with bit 2. Shifting 1 by the number would swap the
// two.
uint32_t maskOf(int domButton) {
    switch (domButton) {
    case 0: return DOM_LEFT_MASK;
    case 1: return DOM_MIDDLE_MASK;
    case 2: return DOM_RIGHT_MASK;
    default: return 0;
    }
}

// A release can come from outside the field, so (500, -20) is sent as (419, 0).
intptr_t positionOf(int x, int y) { return platform::makePositionParam(std::clamp(x, 0, 419), std::clamp(y, 0, 299)); }

struct NamedKey {
    const char* code;
    int virtualKey;
};

const NamedKey NAMED_KEYS[] = {
    {"Backspace", 0x08},
    {"Tab", 0x09},
    {"Enter", platform::VKEY_RETURN},
    {"NumpadEnter", platform::VKEY_RETURN},
    {"ShiftLeft", platform::VKEY_SHIFT},
    {"ShiftRight", platform::VKEY_SHIFT},
    {"ControlLeft", platform::VKEY_CONTROL},
    {"ControlRight", platform::VKEY_CONTROL},
    {"AltLeft", 0x12},
    {"AltRight", 0x12},
    {"Escape", 0x1B},
    {"Space", platform::VKEY_SPACE},
    {"ArrowLeft", platform::VKEY_LEFT},
    {"ArrowUp", platform::VKEY_UP},
    {"ArrowRight", platform::VKEY_RIGHT},
    {"ArrowDown", platform::VKEY_DOWN},
};

} // namespace

uint32_t mouseKeyFlags(uint32_t domButtons, uint32_t modifiers) {
    uint32_t flags = 0;
    if (domButtons & DOM_LEFT_MASK) flags |= platform::KEYFLAG_LBUTTON;
    if (domButtons & DOM_RIGHT_MASK) flags |= platform::KEYFLAG_RBUTTON;
    if (domButtons & DOM_MIDDLE_MASK) flags |= platform::KEYFLAG_MBUTTON;
    if (modifiers & MODIFIER_SHIFT) flags |= platform::KEYFLAG_SHIFT;
    if (modifiers & MODIFIER_CONTROL) flags |= platform::KEYFLAG_CONTROL;
    return flags;
}

int virtualKeyOfCode(const std::string& code) {
    // "KeyA".."KeyZ", "Digit0".."Digit9", "F1".."F12".
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z') return code[3];
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9') return code[5];
    // No name in NAMED_KEYS starts with F, so this branch can answer alone. "F12" builds 1, then
    // 12, and gives VKEY_F1 + 11; "F0" and "F13" give 0.
    if ((code.size() == 2 || code.size() == 3) && code[0] == 'F') {
        int number = 0;
        for (size_t i = 1; i < code.size(); ++i) {
            if (code[i] < '0' || code[i] > '9') return 0;
            number = number * 10 + (code[i] - '0');
        }
        return number >= 1 && number <= 12 ? platform::VKEY_F1 + number - 1 : 0;
    }
    for (const NamedKey& named : NAMED_KEYS)
        if (code == named.code) return named.virtualKey;
    return 0;
}

void WebInput::mouseMove(int x, int y, bool onField, uint32_t domButtons, uint32_t modifiers) {
    if (!onField) return;
    uintptr_t flags = mouseKeyFlags(domButtons, modifiers);
    intptr_t position = positionOf(x, y);
    // The system makes one move message of all the motion since the last
    // fetch, or a fast mouse would queue far more than one per frame.
    if (!queue.empty() && queue.back().id == platform::MSG_MOUSEMOVE && queue.back().wParam == flags) {
        // Only the newest message is updated, and only when its flags are equal, so a click
        // between two moves keeps its place and position.
        queue.back().lParam = position;
        return;
    }
    queue.push_back(platform::Message{platform::MSG_MOUSEMOVE, flags, position});
}

void WebInput::mouseButton(int domButton, bool down, int x, int y, bool onField, uint32_t domButtons, uint32_t modifiers) {
    uint32_t id = buttonMessage(domButton, down);
    uint32_t mask = maskOf(domButton);
    if (!id) return;
    if (down) {
        if (!onField) return;
        buttonsOnField |= mask;
    } else {
        // A button pressed outside the field and let go over it sends nothing, as its press was
        // never queued.
        if (!(buttonsOnField & mask)) return;
        buttonsOnField &= ~mask;
    }
    // The flags are those after the change, as the game's messages carry them.
    queue.push_back(platform::Message{id, mouseKeyFlags(domButtons, modifiers), positionOf(x, y)});
}

void WebInput::key(const std::string& code, bool down) {
    int virtualKey = virtualKeyOfCode(code);
    // 0 stands for a key without a code and must not reach the table.
    if (virtualKey) keys.set(virtualKey, down);
}

void WebInput::focusLost() { keys.releaseAll(); }

platform::Message WebInput::takeMessage() {
    // The caller checks hasMessage first: front on an empty deque is undefined.
    platform::Message message = queue.front();
    queue.pop_front();
    return message;
}

} // namespace web
