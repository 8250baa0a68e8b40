/*
 * Puts the still part of the play field on the screen through one composed picture. draw first
 * asks whether the composed picture still matches its inputs; if not, canCache decides between
 * drawing everything directly and calling compose. The layer then reaches the screen either as the
 * rows marked since last time or as a whole. Each such frame ends by restarting the screen's
 * record of drawing, which the next frame relies on.
 */
#include "game/PlayFieldLayer.h"

#include "game/LevelMap.h"
#include "gfx/ImageSet.h"
#include "gfx/Screen.h"

bool PlayFieldLayer::canCache(const Image& background, const LevelMap& map) const {
    if (!theScreen || !theScreen->pixels || !map.tileSet || map.tileSet->count <= 0) return false;
    if (background.hasTransparency || !background.pixels || background.width != theScreen->width ||
        background.height != theScreen->height)
        return false;
    // compose indexes cells as column + row * columns without a bounds check, so the count must
    // fit exactly: 13 columns and 10 rows need 130 cells.
    if (map.cells.size() != size_t(map.columns) * size_t(map.rows)) return false;
    for (const auto& cell : map.cells) {
        // A tile the set does not have leaves whatever was selected before.
        int32_t index = cell->tile & 0xFFFF;
        if (index >= map.tileSet->count || !map.tileSet->images[index]) return false;
    }
    return true;
}

bool PlayFieldLayer::isUpToDate(const Image& background, const LevelMap& map) const {
    // theScreen is used here without a null check, so draw tests it first. The cell counts must be
    // equal before the loop below may index both vectors.
    if (composedBackground != &background || composedTiles != map.tileSet || !map.tileSet ||
        composedTileCount != map.tileSet->count || background.width != theScreen->width ||
        background.height != theScreen->height || !background.pixels || composedX != map.originX ||
        composedY != map.originY || composedColumns != map.columns || composedRows != map.rows ||
        composed.width != theScreen->width || composed.height != theScreen->height ||
        composedCells.size() != map.cells.size())
        return false;
    for (size_t i = 0; i < composedCells.size(); ++i)
        if (composedCells[i] != map.cells[i]->tile) return false;
    return true;
}

void PlayFieldLayer::compose(const Image& background, const LevelMap& map) {
    if (composed.width != theScreen->width || composed.height != theScreen->height)
        composed.resize(theScreen->width, theScreen->height);
    composed.blit(background, 0, 0);
    composedCells.resize(map.cells.size());
    for (int32_t row = 0; row < map.rows; ++row) {
        for (int32_t column = 0; column < map.columns; ++column) {
            // Cells are stored row by row. With 13 columns, column 2 of row 1 is cell 15, and with
            // origin (7, 8) and 25-pixel cells it lands at (57, 33).
            size_t i = size_t(column + row * map.columns);
            composedCells[i] = map.cells[i]->tile;
            const Image& tile = *map.tileSet->images[map.cells[i]->tile & 0xFFFF];
            composed.blit(tile, map.originX + column * map.cellWidth, map.originY + row * map.cellHeight);
        }
    }
    composedBackground = &background;
    composedTiles = map.tileSet;
    composedTileCount = map.tileSet->count;
    composedX = map.originX;
    composedY = map.originY;
    composedColumns = map.columns;
    composedRows = map.rows;
}

void PlayFieldLayer::draw(const Image& background, LevelMap& map) {
    // Tiles the layer was made from were all known to the set; only other
    // tiles need looking at again.
    bool upToDate = theScreen && theScreen->pixels && isUpToDate(background, map) && !background.hasTransparency;
    if (!upToDate) {
        // Record numbers start at 1, so 0 matches none and forces a whole copy below. It also
        // stays 0 after direct drawing, when the screen does not hold the layer.
        laidRecord = 0;
        if (!canCache(background, map)) {
            background.draw(0, 0);
            map.draw();
            return;
        }
        compose(background, map);
    }
    DrawnArea& drawn = theScreen->drawn;
    if (laidRecord != 0 && drawn.number() == laidRecord && laidPixels == theScreen->pixels)
        drawn.copyMarked(composed.pixels, theScreen->pixels, composed.width, composed.height);
    else
        theScreen->blit(composed, 0, 0);
    // Restarted only after the layer is down: the blit marks its own rows, and keeping those marks
    // would make the next frame copy all of them again.
    laidRecord = drawn.restart(theScreen->width, theScreen->height);
    laidPixels = theScreen->pixels;
    // Drawing the tiles leaves the last one selected in the set, which every
    // other user of the set shares.
    if (!map.cells.empty()) map.tileSet->select(map.cells.back()->tile);
}
