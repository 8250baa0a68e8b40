// The play field: 13 x 10 cells of 25 pixels, regenerated at every level
// start with rocks, trees and the level's houses.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/MapCell.h"
#include "game/TileKind.h"

class ImageSet;

// Tile indexes of the tile set.
constexpr int32_t TILE_GRASS = 0;
constexpr int32_t TILE_TREE = 1;
constexpr int32_t TILE_FIRST_DEFLECTOR = 2; // deflector kind k is tile k + 2
constexpr int32_t TILE_FIRST_HOUSE = 6;     // unlit houses 6, 8, 10; lit = unlit + 1
constexpr int32_t TILE_ROCK_3X2 = 12;
constexpr int32_t TILE_ROCK_2X3 = 18;
constexpr int32_t TILE_ROCK_2X2 = 24;
constexpr int TILE_COUNT = 28;

class LevelMap {
public:
    LevelMap();
    ~LevelMap();

    // Discards the old cells and builds a new random level. Returns the
    // number of houses actually placed, which is houseCount unless the
    // grid has no room left for more (then the rest are left out).
    int32_t generate(int32_t columns, int32_t rows, ImageSet* tileSet, int32_t houseCount);
    void setOrigin(int32_t x, int32_t y);
    void draw();

    // -1 outside the grid, and on its left (top) edge itself. Inline, with
    // the offsets and the cell index below: every pulse asks every frame.
    int32_t columnAt(int32_t x) const {
        if (originX < x && x < originX + cellWidth * columns) {
            return (x - originX) / cellWidth;
        }
        return -1;
    }
    int32_t rowAt(int32_t y) const {
        if (originY < y && y < originY + cellHeight * rows) {
            return (y - originY) / cellHeight;
        }
        return -1;
    }
    int32_t offsetInCellX(int32_t x) const { return offsetInColumn(x, columnAt(x)); }
    int32_t offsetInCellY(int32_t y) const { return offsetInRow(y, rowAt(y)); }
    // The same offsets for a point already known to be in that column (row).
    int32_t offsetInColumn(int32_t x, int32_t column) const { return x - column * cellWidth - originX; }
    int32_t offsetInRow(int32_t y, int32_t row) const { return y - row * cellHeight - originY; }
    int32_t cellAt(int32_t x, int32_t y) const { return cellIndex(columnAt(x), rowAt(y)); }
    // The index of a column and row as columnAt and rowAt give them: -1
    // when either is.
    int32_t cellIndex(int32_t column, int32_t row) const {
        return column == -1 || row == -1 ? -1 : column + row * columns;
    }
    // An index outside the grid yields cell 0.
    MapCell& cell(int32_t index);
    TileKind kindOf(int32_t tile) const { return tile < 0 || tile >= TILE_COUNT ? TileKind::GROUND : kindTable[tile]; }
    int32_t countDeflectorsNotReached() const;

    std::vector<std::unique_ptr<MapCell>> cells; // row-major: column + row * columns
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t count = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    ImageSet* tileSet = nullptr; // not owned
    TileKind kindTable[TILE_COUNT];
    int32_t housesPlaced = 0; // houses the last generate put on the map

private:
    void placeRockBlock(int32_t width, int32_t height, int32_t firstTile);
    bool houseFits(int32_t index) const;
    bool placeHouseSomewhere();
    MapCell spareCell; // what cell() hands out while the map is empty
};

inline MapCell& LevelMap::cell(int32_t index) {
    if (cells.empty()) {
        return spareCell;
    }
    if (index < 0 || index >= count) {
        index = 0;
    }
    return *cells[index];
}
