/*
 * Builds the random map of a level and answers questions about its tiles. generate lays rocks,
 * then trees, then houses; each step looks at what is already there, so the order matters. Rocks
 * and houses stay inside the outer ring of cells, which lets houseFits read all eight neighbours
 * without a bounds check. Several loops are written for the 13 x 10 grid and would have to change
 * with it.
 */
#include "game/LevelMap.h"

#include "engine/Random.h"
#include "gfx/Image.h"
#include "gfx/ImageSet.h"

namespace {

// Random positions tried for one house, when some cell can take it, before
// taking the first such cell in order. Far more than ever needed, so the
// random layout is unchanged wherever the houses fit.
constexpr int HOUSE_DRAW_LIMIT = 100000;

// Gives a value below bound, which must not be 0 because it divides.
int32_t randomBelow(int32_t bound) {
    return randomNext() % bound;
}

} // namespace

// Fills the lookup behind kindOf: tiles 0 and 1 are ground, 2 to 5 deflectors, 6 to 11 alternate
// between unlit and lit houses, and 12 to 27 are rock.
LevelMap::LevelMap() {
    for (int tile = 0; tile < TILE_COUNT; ++tile) {
        TileKind kind = TileKind::ROCK;
        if (tile <= TILE_TREE) {
            kind = TileKind::GROUND;
        } else if (tile < TILE_FIRST_HOUSE) {
            kind = TileKind::DEFLECTOR;
        } else if (tile < TILE_ROCK_3X2) {
            kind = (tile - TILE_FIRST_HOUSE) % 2 == 0 ? TileKind::HOUSE : TileKind::LIT_HOUSE;
        }
        kindTable[tile] = kind;
    }
}

LevelMap::~LevelMap() = default;

int32_t LevelMap::generate(int32_t newColumns, int32_t newRows, ImageSet* newTileSet, int32_t houseCount) {
    cells.clear();
    columns = newColumns;
    rows = newRows;
    count = columns * rows;
    cells.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        cells.push_back(std::make_unique<MapCell>());
    }

    tileSet = newTileSet;
    // The first tile sets the cell size for the whole map. If there is none, the earlier size
    // stays.
    tileSet->select(0);
    if (tileSet->current != nullptr) {
        cellWidth = tileSet->current->width;
        cellHeight = tileSet->current->height;
    }

    placeRockBlock(2, 3, TILE_ROCK_2X3);
    placeRockBlock(2, 2, TILE_ROCK_2X2);
    if (houseCount >= 10) {
        placeRockBlock(3, 2, TILE_ROCK_3X2);
    }

    for (int tree = 0; tree < 10; ++tree) {
        int32_t i = randomBelow(count);
        // Draws again until it hits grass. The rocks cover at most 16 of the 130 cells, so grass
        // is always left for the ten trees, which may also stand on the outer ring.
        while (cells[i]->tile != TILE_GRASS) {
            i = randomBelow(count);
        }
        cells[i]->tile = TILE_TREE;
    }

    housesPlaced = 0;
    for (int32_t house = 0; house < houseCount; ++house) {
        if (!placeHouseSomewhere()) {
            break; // no grass left inside the ring: the level has fewer houses
        }
        ++housesPlaced;
    }
    return housesPlaced;
}

// Draws positions until the block overlaps no other rock. A block 2 wide and 3 high starts in
// column 1 to 10 and row 1 to 6, so it ends at column 11 and row 8 at the latest.
void LevelMap::placeRockBlock(int32_t width, int32_t height, int32_t firstTile) {
    int32_t column = 0;
    int32_t row = 0;
    for (;;) {
        column = randomBelow(12 - width) + 1;
        row = randomBelow(9 - height) + 1;
        bool free = true;
        for (int32_t r = row; r < row + height; ++r) {
            for (int32_t c = column; c < column + width; ++c) {
                if (cells[c + r * columns]->tile > TILE_TREE) {
                    free = false;
                }
            }
        }
        if (free) {
            break;
        }
    }
    int32_t tile = firstTile;
    for (int32_t r = row; r < row + height; ++r) {
        for (int32_t c = column; c < column + width; ++c) {
            // Numbers the pieces row by row: the 2 x 3 block has 18 and 19 on top, 20 and 21
            // below, then 22 and 23.
            cells[c + r * columns]->tile = tile++;
        }
    }
}

// Grass, with nothing but grass, trees and houses around it: no house may
// touch a rock, not even at a corner.
bool LevelMap::houseFits(int32_t index) const {
    if (cells[index]->tile != TILE_GRASS) {
        return false;
    }
    // Index steps on a grid 13 wide: -13 is the cell above, 14 the one below to the right. The
    // index must be an interior one; the first, 14, reaches down to cell 0 and the last, 115, up
    // to cell 129.
    static const int32_t neighbours[8] = {-13, 13, -1, 1, -14, -12, 12, 14};
    for (int32_t offset : neighbours) {
        int32_t tile = cells[index + offset]->tile;
        TileKind kind = kindOf(tile);
        if (tile != TILE_GRASS && tile != TILE_TREE && kind != TileKind::HOUSE) {
            return false;
        }
    }
    return true;
}

bool LevelMap::placeHouseSomewhere() {
    // Looks for a fitting cell before drawing, so that a full grid uses up no random positions.
    bool anyFits = false;
    for (int32_t row = 1; row <= 8; ++row) {
        for (int32_t column = 1; column <= 11; ++column) {
            anyFits = anyFits || houseFits(row * 13 + column);
        }
    }
    int32_t chosen = -1;
    for (int draw = 0; anyFits && draw < HOUSE_DRAW_LIMIT && chosen < 0; ++draw) {
        int32_t column = randomBelow(11) + 1;
        int32_t row = randomBelow(8) + 1;
        int32_t index = row * 13 + column;
        if (houseFits(index)) {
            chosen = index;
        }
    }
    // A crowded grid: take the first interior cell that keeps the rules,
    // and failing that any interior grass.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        for (int32_t row = 1; row <= 8 && chosen < 0; ++row) {
            for (int32_t column = 1; column <= 11 && chosen < 0; ++column) {
                int32_t index = row * 13 + column;
                // The second pass drops the rule about neighbours, so a house may then touch a
                // rock.
                bool usable = pass == 0 ? houseFits(index) : cells[index]->tile == TILE_GRASS;
                if (usable) {
                    chosen = index;
                }
            }
        }
    }
    if (chosen < 0) {
        return false;
    }
    // Picks tile 6, 8 or 10, the unlit houses; the odd number after each is its lit picture.
    cells[chosen]->tile = TILE_FIRST_HOUSE + 2 * randomBelow(3);
    return true;
}

void LevelMap::setOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
}

void LevelMap::draw() {
    if (tileSet == nullptr) {
        return;
    }
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            tileSet->drawFrame(originX + column * cellWidth, originY + row * cellHeight,
                cells[column + row * columns]->tile);
        }
    }
}

// Looks at the deflectors on the map now; one that was removed no longer counts.
int32_t LevelMap::countDeflectorsNotReached() const {
    int32_t notReached = 0;
    for (const auto& c : cells) {
        if (kindOf(c->tile) == TileKind::DEFLECTOR && !c->visited) {
            ++notReached;
        }
    }
    return notReached;
}
