// The asynchronous key state both backends keep: for every virtual-key code,
// whether the key is down, and whether it was pressed since the game last
// asked about it.
#pragma once
#include <cstdint>

namespace platform {

class KeyStateTable {
public:
    // A key going down counts as a press since the last query.
    void set(int virtualKey, bool down);
    // Lets go of `virtualKey` without a press (a key released elsewhere).
    void release(int virtualKey);
    void releaseAll();
    void reset();
    // Bit 15: down now; bit 0: pressed since the previous query, which this
    // query consumes.
    int16_t query(int virtualKey);

private:
    struct Key {
        bool down = false;
        bool pressedSinceQuery = false;
    };
    Key keys[256];
};

} // namespace platform
