/*
 * Exercises the level generator and the grid arithmetic of LevelMap with a 13 by 10 grid of tiles.
 * One group generates maps from fixed seeds and counts or scans the resulting cells against the
 * layout rules; another pins pixel-to-cell conversion and tile kinds with small tables. The last
 * group builds the same layout in a second, simpler generator and compares both tile by tile. Both
 * generators draw from the one shared random sequence, so seedRandom has to run before each map
 * that is to be reproducible.
 */
#include "GameTestSupport.h"

using namespace gametest;

namespace {

// Tally of one map; rocks are counted by the cell, so a 2 by 3 rock adds six.
struct Census {
    int rockCells = 0;
    int trees = 0;
    int houses = 0;
};

// Goes by the tile's kind for rocks and houses, so a lit house is left out of the house count.
// Trees share the GROUND kind with grass and are therefore matched by tile number.
Census countTiles(const LevelMap& map) {
    Census census;
    for (const auto& cell : map.cells) {
        TileKind kind = map.kindOf(cell->tile);
        census.rockCells += kind == TileKind::ROCK;
        census.trees += cell->tile == TILE_TREE;
        census.houses += kind == TileKind::HOUSE;
    }
    return census;
}

bool onOuterRing(int index) {
    int column = index % 13;
    int row = index / 13;
    return row == 0 || row == 9 || column == 0 || column == 12;
}

// The parameter is the number of houses asked of the generator.
class LevelMapTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { prepareImageSets(); }
    LevelMap map;
};

} // namespace

TEST_P(LevelMapTest, GeneratedLevelsKeepTheLayoutRules) {
    int houseCount = GetParam();
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        seedRandom(seed * 7919);
        EXPECT_EQ(map.generate(13, 10, &tileImages, houseCount), houseCount);
        ASSERT_EQ(map.count, 130);
        EXPECT_EQ(map.cellWidth, 25);
        EXPECT_EQ(map.cellHeight, 25);

        Census census = countTiles(map);
        // The 2x3 and 2x2 rocks cover 6 + 4 = 10 cells; from 10 houses on a 3x2 rock adds 6 more.
        EXPECT_EQ(census.rockCells, houseCount >= 10 ? 16 : 10) << "seed " << seed;
        EXPECT_EQ(census.trees, 10) << "seed " << seed;
        EXPECT_EQ(census.houses, houseCount) << "seed " << seed;
        EXPECT_EQ(map.countDeflectorsNotReached(), 0);

        // The signal enters at the top-right cell: never blocked there.
        EXPECT_LE(map.cell(cellIndex(12, 0)).tile, TILE_TREE);

        for (int i = 0; i < map.count; ++i) {
            TileKind kind = map.kindOf(map.cell(i).tile);
            EXPECT_FALSE(map.cell(i).visited);
            if (kind == TileKind::ROCK || kind == TileKind::HOUSE) {
                EXPECT_FALSE(onOuterRing(i)) << "cell " << i << " seed " << seed;
            }
            if (kind == TileKind::HOUSE) {
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        // For a house inside the outer ring all nine indexes lie on the grid: the
                        // smallest, 14, reaches down to 0 and the largest, 115, up to 129.
                        int neighbour = i + dc + dr * 13;
                        EXPECT_NE(map.kindOf(map.cell(neighbour).tile), TileKind::ROCK)
                            << "house " << i << " touches a rock, seed " << seed;
                    }
                }
            }
        }
    }
}

// 9 and 10 sit on either side of the point where the third rock appears.
INSTANTIATE_TEST_SUITE_P(HouseCounts, LevelMapTest, ::testing::Values(0, 3, 9, 10, 24));

TEST(LevelMapCrowded, MoreHousesThanFitStillMakesAPlayableLevel) {
    prepareImageSets();
    LevelMap map;
    seedRandom(99);
    int placed = map.generate(13, 10, &tileImages, 200);
    // Inside the outer ring there are 11 * 8 = 88 cells, so 200 houses can't fit; the generator
    // must stop and report how many it placed.
    EXPECT_LT(placed, 200);
    EXPECT_GT(placed, 40);
    EXPECT_EQ(countTiles(map).houses, placed);
    EXPECT_EQ(map.housesPlaced, placed);
    for (int i = 0; i < map.count; ++i) {
        if (map.kindOf(map.cell(i).tile) == TileKind::HOUSE) {
            EXPECT_FALSE(onOuterRing(i));
        }
    }
}

TEST(LevelMapPoints, PointToCellAtTheGridEdges) {
    prepareImageSets();
    LevelMap map;
    seedRandom(1);
    map.generate(13, 10, &tileImages, 3);
    map.setOrigin(7, 8);
    struct Case {
        int x, y, cell, offsetX, offsetY;
    };
    // With the origin at (7, 8), x = 31 is 24 pixels in and still column 0, while x = 32 is 25 in
    // and starts column 1 at offset 0. The last column ends at 7 + 13 * 25 - 1 = 331.
    const Case cases[] = {
        {7, 20, -1, 0, 0}, // the origin column itself is outside
        {8, 20, cellIndex(0, 0), 1, 12},
        {31, 20, cellIndex(0, 0), 24, 12},
        {32, 20, cellIndex(1, 0), 0, 12},
        {331, 20, cellIndex(12, 0), 24, 12},
        {332, 20, -1, 0, 0},
        {20, 8, -1, 0, 0},
        {20, 9, cellIndex(0, 0), 13, 1},
        {20, 257, cellIndex(0, 9), 13, 24},
        {20, 258, -1, 0, 0},
        {318, 20, cellIndex(12, 0), 11, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.cellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
        if (c.cell != -1) {
            EXPECT_EQ(map.offsetInCellX(c.x), c.offsetX) << c.x;
            EXPECT_EQ(map.offsetInCellY(c.y), c.offsetY) << c.y;
        }
    }
    // Outside indexes fall back to cell 0 rather than past the grid.
    EXPECT_EQ(&map.cell(-1), &map.cell(0));
    EXPECT_EQ(&map.cell(130), &map.cell(0));
}

TEST(LevelMapKinds, TileKindsAndUnreachedDeflectors) {
    prepareImageSets();
    LevelMap map;
    const std::pair<int, TileKind> kinds[] = {
        {0, TileKind::GROUND},
        {1, TileKind::GROUND},
        {2, TileKind::DEFLECTOR},
        {5, TileKind::DEFLECTOR},
        {6, TileKind::HOUSE},
        {7, TileKind::LIT_HOUSE},
        {10, TileKind::HOUSE},
        {11, TileKind::LIT_HOUSE},
        {12, TileKind::ROCK},
        {27, TileKind::ROCK},
    };
    // House tiles alternate: an even number is unlit and the odd one after it is the same kind
    // lit.
    for (auto [tile, kind] : kinds) {
        EXPECT_EQ(map.kindOf(tile), kind) << tile;
    }

    seedRandom(5);
    map.generate(13, 10, &tileImages, 3);
    // A generated map has no deflectors, so these three are the whole count: tiles 2 and 5 are
    // unvisited, and the visited 4 drops out.
    map.cell(0).tile = 2;
    map.cell(1).tile = 5;
    map.cell(2).tile = 4;
    map.cell(2).visited = true;
    EXPECT_EQ(map.countDeflectorsNotReached(), 2);
}

namespace {

// The layout rules drawn the plain way, retrying each house for as long as
// it takes, and the number drawn next. Gives up (returns false) only where
// the houses cannot fit.
bool plainLayout(uint32_t seed, int houseCount, std::vector<int>& tiles, int& nextDraw) {
    seedRandom(seed);
    tiles.assign(130, TILE_GRASS);
    auto rock = [&](int width, int height, int firstTile) {
        int column = 0;
        int row = 0;
        bool free = false;
        while (!free) {
            // Keeps the rock off the outer ring: a width of 2 gives columns 1 to 10, so its right
            // half reaches 11 at most. Column is drawn before row, and swapping them would change
            // the map.
            column = randomNext() % (12 - width) + 1;
            row = randomNext() % (9 - height) + 1;
            free = true;
            for (int r = row; r < row + height; ++r) {
                for (int c = column; c < column + width; ++c) {
                    free = free && tiles[c + r * 13] <= TILE_TREE;
                }
            }
        }
        for (int r = row; r < row + height; ++r) {
            for (int c = column; c < column + width; ++c) {
                // A rock's pictures are numbered row by row, so the tile number runs on across its
                // rows.
                tiles[c + r * 13] = firstTile++;
            }
        }
    };
    rock(2, 3, TILE_ROCK_2X3);
    rock(2, 2, TILE_ROCK_2X2);
    if (houseCount >= 10) {
        rock(3, 2, TILE_ROCK_3X2);
    }
    // Trees come after the rocks and may stand on the outer ring. A draw that hits a rock or
    // another tree is spent, which shifts all later draws.
    for (int tree = 0; tree < 10; ++tree) {
        int i = randomNext() % 130;
        while (tiles[i] != TILE_GRASS) {
            i = randomNext() % 130;
        }
        tiles[i] = TILE_TREE;
    }
    auto nearOnlyGroundOrHouses = [&](int i) {
        // The eight neighbours; reading them needs no bounds check because candidates come from
        // columns 1 to 11 and rows 1 to 8.
        for (int offset : {-13, 13, -1, 1, -14, -12, 12, 14}) {
            int t = tiles[i + offset];
            bool house = t >= TILE_FIRST_HOUSE && t < TILE_ROCK_3X2 && t % 2 == 0;
            if (t != TILE_GRASS && t != TILE_TREE && !house) {
                return false;
            }
        }
        return true;
    };
    for (int house = 0; house < houseCount; ++house) {
        int i = 0;
        int tries = 0;
        do {
            // The limit counts afresh for each house. Giving up leaves nextDraw unset, so the
            // caller must skip that seed.
            if (++tries > 200000) {
                return false;
            }
            int column = randomNext() % 11 + 1;
            int row = randomNext() % 8 + 1;
            i = row * 13 + column;
        } while (tiles[i] != TILE_GRASS || !nearOnlyGroundOrHouses(i));
        // Steps of two pick one of three unlit house pictures; this draw happens only once the
        // cell is settled.
        tiles[i] = TILE_FIRST_HOUSE + 2 * (randomNext() % 3);
    }
    nextDraw = randomNext();
    return true;
}

} // namespace

// Crowded levels have a way out, but wherever the houses fit the map must be
// exactly the one the plain retrying draws give: levels are replayed from
// their seed.
TEST(LevelMapSeeds, LevelsWhoseHousesFitAreDrawnThePlainWay) {
    prepareImageSets();
    LevelMap map;
    int compared = 0;
    for (int houseCount : {1, 3, 9, 10, 17, 24, 30, 34}) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            std::vector<int> plain;
            int nextDraw = 0;
            if (!plainLayout(seed * 104729u, houseCount, plain, nextDraw)) {
                continue;
            }
            ++compared;
            // The plain layout has used up draws, so the sequence is put back to the same start.
            seedRandom(seed * 104729u);
            ASSERT_EQ(map.generate(13, 10, &tileImages, houseCount), houseCount);
            std::vector<int> tiles;
            for (const auto& cell : map.cells) {
                tiles.push_back(cell->tile);
            }
            EXPECT_EQ(tiles, plain) << houseCount << " houses, seed " << seed;
            // Equal next numbers show that both generators took the same count of draws, which
            // matters to whatever is drawn after the map.
            EXPECT_EQ(randomNext(), nextDraw) << "no extra draws, " << houseCount << " houses, seed " << seed;
        }
    }
    // Guards against a test that passes by skipping: of the 8 * 25 = 200 combinations, more than
    // 150 must really have been compared.
    EXPECT_GT(compared, 150);
}
