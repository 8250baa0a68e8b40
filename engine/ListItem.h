// Anything an ObjectList can hold: sprites, actors, sound effects. The lists
// read and write both fields directly.
#pragma once
#include <cstdint>

class ListItem {
public:
    ListItem() = default;
    virtual ~ListItem() = default;

    // Set to take the object out of play: every list holding it drops it at
    // its next purge.
    bool removalMark = false;
    // How many list entries hold the object; the last list to drop it
    // deletes it. 0: owned by whoever created it.
    int32_t referenceCount = 0;
};
