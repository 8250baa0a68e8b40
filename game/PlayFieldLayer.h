// The still part of the play field, the background with the map's tiles on
// it, kept composed between frames: a frame copies it in one piece instead
// of drawing the background and all 130 tiles again; and while the screen
// still holds the layer from the frame before, only the rows drawn over
// since are copied back. It is composed anew whenever a tile, the map's place
// or the pictures differ from those it was made from, so what reaches the
// screen is always what drawing them would have given.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/Image.h"

class ImageSet;
class LevelMap;

class PlayFieldLayer {
public:
    PlayFieldLayer() = default;
    virtual ~PlayFieldLayer() = default;

    // Draws the background at (0, 0) and the map over it onto the Screen.
    void draw(const Image& background, LevelMap& map);

private:
    // Whether the layer can stand for drawing them: the background covers
    // the whole screen with no transparent pixels, and every tile names a
    // picture of the set (otherwise what shows depends on the screen).
    bool canCache(const Image& background, const LevelMap& map) const;
    bool isUpToDate(const Image& background, const LevelMap& map) const;
    void compose(const Image& background, const LevelMap& map);

    Image composed{0, 0};
    const Image* composedBackground = nullptr;
    const ImageSet* composedTiles = nullptr;
    int32_t composedTileCount = 0;
    int32_t composedX = 0, composedY = 0, composedColumns = 0, composedRows = 0;
    std::vector<int32_t> composedCells; // the tile of every cell
    // The screen's record of drawing that started when the layer was last
    // put down whole, and the memory it was put into: while both are the
    // screen's still, the rest of the screen holds the layer.
    uint64_t laidRecord = 0;
    const uint8_t* laidPixels = nullptr;
};
