// One cell of the level map: which tile it shows and whether the signal
// has crossed its middle.
#pragma once
#include <cstdint>

class MapCell {
public:
    MapCell();
    ~MapCell();

    int32_t tile = 0;     // index into the tile set, 0..27
    bool visited = false; // a pulse has passed the middle; kept until the next level
};
