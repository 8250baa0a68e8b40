/*
 * Keeps two flags per virtual-key code, which set, release and the resets change and query packs
 * into one 16-bit answer; codes outside 1 to 255 are ignored.
 */
#include "platform/common/KeyStateTable.h"

namespace platform {

namespace {

bool valid(int virtualKey) { return virtualKey > 0 && virtualKey <= 255; }

} // namespace

void KeyStateTable::set(int virtualKey, bool down) {
    if (!valid(virtualKey)) return;
    Key& key = keys[virtualKey];
    // Just the change from up to down counts, so a repeated key-down while the key is held is no
    // second press.
    if (down && !key.down) key.pressedSinceQuery = true;
    key.down = down;
}

void KeyStateTable::release(int virtualKey) {
    if (valid(virtualKey)) keys[virtualKey].down = false;
}

void KeyStateTable::releaseAll() {
    for (Key& key : keys) key.down = false;
}

void KeyStateTable::reset() {
    for (Key& key : keys) key = Key();
}

int16_t KeyStateTable::query(int virtualKey) {
    if (!valid(virtualKey)) return 0;
    Key& key = keys[virtualKey];
    int state = (key.down ? 0x8000 : 0) | (key.pressedSinceQuery ? 1 : 0);
    key.pressedSinceQuery = false;
    return static_cast<int16_t>(state);
}

} // namespace platform
