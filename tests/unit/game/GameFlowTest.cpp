#include "GameTestSupport.h"

#include "platform/headless/HeadlessDisplay.h"

using namespace gametest;

namespace {

class GameFlowTest : public GameTest {
protected:
    uint8_t presentedPixel(int x, int y) {
        const headless::PresentedFrame& frame = headless::lastPresentedFrame();
        EXPECT_EQ(frame.width, SCREEN_WIDTH);
        if (frame.width != SCREEN_WIDTH) {
            return 0;
        }
        return frame.pixels[x + y * frame.width];
    }

    // Brings the level to the state in which its last house was just lit.
    void reachLastHouse() {
        game->housesLeftDisplay->set(storedCount(0));
        game->update();
        ASSERT_TRUE(game->levelComplete);
    }
};

} // namespace

TEST_F(GameFlowTest, TitleIgnoresClicksWhileItsHoldRuns) {
    EXPECT_TRUE(game->onTitle);
    EXPECT_TRUE(game->holding);
    updates(5);
    clickAt(200, 290);
    EXPECT_TRUE(game->onTitle);
    updates(GAME_TITLE_HOLD - 7);
    EXPECT_TRUE(game->holding);
    clickAt(200, 290); // released in update 21, the first after the hold
    EXPECT_FALSE(game->onTitle);
    EXPECT_FALSE(game->countdownClock.expired);
    EXPECT_EQ(game->playTimerStart, 0u);
    game->update();
    EXPECT_NE(game->playTimerStart, 0u);
}

TEST_F(GameFlowTest, LevelStartSetsTimeLimitAndSignalSpeed) {
    struct Case {
        int level, limit, speed;
    };
    const Case cases[] = {
        {3, 10, 2},
        {14, 10, 2},
        {15, 9, 2},
        {23, 1, 2},
        {24, 0, 2},
        {25, 0, 2},
        {26, 0, 4},
        {29, 0, 4},
        {30, 0, 6},
        {31, 0, 6},
    };
    for (const Case& c : cases) {
        game->levelCounter->set(storedCount(c.level));
        game->startLevel();
        EXPECT_EQ(game->countdownClock.minutes, c.limit) << c.level;
        EXPECT_EQ(game->countdownClock.expired, c.limit == 0) << c.level;
        EXPECT_EQ(game->tray->requestedSpeed, c.speed) << c.level;
        EXPECT_EQ(game->housesLeftDisplay->countOf(), c.level);
        EXPECT_EQ(game->sceneryList.count, 3);
        EXPECT_EQ(game->pulseList.count, 0);
    }
}

TEST_F(GameFlowTest, CompletingALevelScoresAndLeadsToTheNextOne) {
    leaveTitle();
    uint32_t sessionBefore = sessionPlayTime;
    game->update(); // the play timer runs from here
    headless::clockMs += 5000;
    for (int column : {2, 4, 6}) {
        game->levelMap.cell(cellIndex(column, 9)).tile = TILE_FIRST_DEFLECTOR;
    }
    game->levelMap.cell(cellIndex(8, 9)).tile = TILE_FIRST_DEFLECTOR;
    game->levelMap.cell(cellIndex(8, 9)).visited = true;

    reachLastHouse();
    updates(GAME_COMPLETE_HOLD);
    EXPECT_FALSE(game->onLevelScreen);
    game->update();
    EXPECT_TRUE(game->onLevelScreen);
    EXPECT_EQ(game->levelCounter->countOf(), 4);
    EXPECT_EQ(score(), 50 - 3 * 5);
    EXPECT_EQ(game->playTime, 5000u);
    EXPECT_EQ(sessionPlayTime - sessionBefore, 5000u);

    // The level screen ignores clicks for as long as the hold runs again.
    EXPECT_TRUE(game->holding);
    clickAt(200, 290);
    EXPECT_TRUE(game->onLevelScreen);
    updates(GAME_COMPLETE_HOLD);
    clickAt(200, 290);
    EXPECT_FALSE(game->onLevelScreen);
    EXPECT_FALSE(game->levelComplete);
    EXPECT_EQ(game->housesLeftDisplay->countOf(), 4);
    EXPECT_EQ(score(), 35);
}

TEST_F(GameFlowTest, LevelScreenShowsThePicturesOfTheNewLevel) {
    struct Case {
        int level, photo, photoY, banner;
    };
    const Case cases[] = {
        {4, 2, 100, 4},
        {5, 3, 99, 0},
        {6, 1, 99, 1},
        {10, 2, 100, 0},
    };
    game->onTitle = false;
    game->onLevelScreen = true;
    for (const Case& c : cases) {
        game->levelCounter->set(storedCount(c.level));
        game->render();
        uint8_t photo = static_cast<uint8_t>(SCREENS_COLOUR + c.photo);
        EXPECT_EQ(presentedPixel(9, c.photoY), photo) << c.level;
        EXPECT_EQ(presentedPixel(9, c.photoY - 1), SCREENS_COLOUR) << c.level;
        EXPECT_EQ(presentedPixel(390, 110), BANNERS_COLOUR + c.banner) << c.level;
    }
}

TEST_F(GameFlowTest, AStoppedSignalEndsTheGameAndAClickAsksForANewOne) {
    leaveTitle();
    game->play.signalStopped = true;
    game->update();
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(game->holdCounter, GAME_OVER_HOLD);

    // The play field stays for the first 30 updates of the hold.
    updates(30);
    game->render();
    EXPECT_EQ(presentedPixel(20, 20), TILES_COLOUR + game->levelMap.cell(0).tile);
    game->update();
    game->render();
    EXPECT_EQ(presentedPixel(20, 20), SCREENS_COLOUR + 5);
    EXPECT_EQ(presentedPixel(320, 15), 73);

    EXPECT_FALSE(newGameRequested);
    clickAt(200, 290);
    EXPECT_TRUE(game->holding);
    EXPECT_TRUE(newGameRequested);
}

// F1 may start a new game at any moment: the old game's actors, pulses in
// flight among them, must go with it, and nothing of it may be touched
// afterwards (AddressSanitizer watches this test in the test command). The
// program builds the new game after the old one has gone; the other order
// is tried too.
TEST_F(GameFlowTest, NewGamesInTheMiddleOfATransmissionLeaveNothingBehind) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        leaveTitle();
        game->countdownClock.expired = true;
        for (int i = 0; i < 30 + round % 7; ++i) {
            game->update();
            game->render();
        }
        ASSERT_GT(game->pulseList.count, 1);
        EXPECT_EQ(game->keepAliveList.count, 3);
        if (round % 2 == 0) {
            game.reset();
            game = std::make_unique<Game>(newGameRequested);
        } else {
            game = std::make_unique<Game>(newGameRequested);
        }
        EXPECT_EQ(game->pulseList.count, 0);
        EXPECT_FALSE(game->play.signalStopped);
        game->update();
        game->render();
    }
}

namespace {

std::vector<int> tilesOf(const LevelMap& map) {
    std::vector<int> tiles;
    for (const auto& cell : map.cells) {
        tiles.push_back(cell->tile);
    }
    return tiles;
}

// The map that a level of this many houses gets when the generator stands
// at seed and `before` numbers are drawn ahead of the map.
std::vector<int> expectedMap(uint32_t seed, int before, int houses, int* lastDraw = nullptr) {
    seedRandom(seed);
    for (int i = 0; i < before; ++i) {
        int draw = randomNext();
        if (lastDraw != nullptr) {
            *lastDraw = draw;
        }
    }
    LevelMap map;
    map.generate(13, 10, &tileImages, houses);
    return tilesOf(map);
}

} // namespace

// Levels are reproduced from the start time alone, so every number drawn
// between the seed and a map counts: a new Game offers a deflector twice
// (tray built, level started) before its first map; completing a level
// draws the fanfare, and the next level start draws a new offer first.
TEST_F(GameFlowTest, LevelsFollowFromTheSeedInDrawOrder) {
    game.reset();
    headless::clockMs = 4242424;
    game = std::make_unique<Game>(newGameRequested);
    int secondOffer = 0;
    EXPECT_EQ(tilesOf(game->levelMap), expectedMap(4242424, 2, 3, &secondOffer));
    EXPECT_EQ(game->tray->offeredKind, secondOffer % 4);

    leaveTitle();
    game->housesLeftDisplay->set(storedCount(0));
    game->update();
    updates(GAME_COMPLETE_HOLD);
    seedRandom(777);
    game->update(); // completes the level
    ASSERT_TRUE(game->onLevelScreen);
    updates(GAME_COMPLETE_HOLD);
    clickAt(200, 290);
    ASSERT_FALSE(game->onLevelScreen);
    int offer = 0;
    EXPECT_EQ(tilesOf(game->levelMap), expectedMap(777, 2, 4, &offer));
    EXPECT_EQ(game->tray->offeredKind, offer % 4);
    headless::clockMs = 1000000;
}

// The title and game-over artwork draw three numbers per frame: the first
// shifts it right, the second down, the third hides it when divisible by 8.
TEST_F(GameFlowTest, TremblingArtworkDrawsThreeNumbersPerFrame) {
    struct Case {
        bool gameOverScreen;
        int baseX, picture;
    };
    const Case cases[] = {{false, 66, 4}, {true, 86, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameOverScreen ? "game over" : "title");
        game->onTitle = !c.gameOverScreen;
        game->gameOver = c.gameOverScreen;
        game->holdCounter = 0;
        int hidden = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            seedRandom(seed);
            int a = randomNext();
            int b = randomNext();
            bool shown = randomNext() % 8 != 0;
            int after = randomNext();
            hidden += !shown;

            seedRandom(seed);
            game->render();
            int x = c.baseX + a % 6;
            int y = 110 + b % 6;
            uint8_t art = static_cast<uint8_t>(SCREENS_COLOUR + c.picture);
            uint8_t dark = SCREENS_COLOUR + 5;
            EXPECT_EQ(presentedPixel(x, y), shown ? art : dark) << seed;
            EXPECT_EQ(presentedPixel(x - 1, y), dark) << seed;
            EXPECT_EQ(presentedPixel(x, y - 1), dark) << seed;
            EXPECT_EQ(randomNext(), after) << seed;
        }
        EXPECT_GT(hidden, 0); // the seeds cover the flicker too
    }
}
