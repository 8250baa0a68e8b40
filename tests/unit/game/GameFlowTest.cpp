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
    EXPECT_FALSE(countdownClock.expired);
    EXPECT_EQ(game->playTimerStart, 0u);
    game->update();
    EXPECT_NE(game->playTimerStart, 0u);
}

TEST_F(GameFlowTest, LevelStartSetsTimeLimitAndSignalSpeed) {
    struct Case {
        int level, limit, speed;
    };
    const Case cases[] = {
        {3, 10, 2}, {14, 10, 2}, {15, 9, 2}, {23, 1, 2}, {24, 0, 2}, {25, 0, 2},
        {26, 0, 4}, {29, 0, 4},  {30, 0, 6}, {31, 0, 6},
    };
    for (const Case& c : cases) {
        game->levelCounter->set(storedCount(c.level));
        game->startLevel();
        EXPECT_EQ(countdownClock.minutes, c.limit) << c.level;
        EXPECT_EQ(countdownClock.expired, c.limit == 0) << c.level;
        EXPECT_EQ(game->tray->requestedSpeed, c.speed) << c.level;
        EXPECT_EQ(game->housesLeftDisplay->countOf(), c.level);
        EXPECT_EQ(sceneryList.count, 3);
        EXPECT_EQ(pulseList.count, 0);
    }
}

TEST_F(GameFlowTest, CompletingALevelScoresAndLeadsToTheNextOne) {
    leaveTitle();
    uint32_t sessionBefore = sessionPlayTime;
    game->update(); // the play timer runs from here
    headless::clockMs += 5000;
    for (int column : {2, 4, 6}) {
        levelMap.cell(cellIndex(column, 9)).tile = TILE_FIRST_DEFLECTOR;
    }
    levelMap.cell(cellIndex(8, 9)).tile = TILE_FIRST_DEFLECTOR;
    levelMap.cell(cellIndex(8, 9)).visited = true;

    reachLastHouse();
    updates(GAME_COMPLETE_HOLD);
    EXPECT_FALSE(game->onLevelScreen);
    game->update();
    EXPECT_TRUE(game->onLevelScreen);
    EXPECT_EQ(game->levelCounter->countOf(), 4);
    EXPECT_EQ(score(), 50 - 3 * 5);
    EXPECT_EQ(gamePlayTime, 5000u);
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
    game->cursor->signalStopped() = true;
    game->update();
    EXPECT_TRUE(game->gameOver);
    EXPECT_EQ(game->holdCounter, GAME_OVER_HOLD);

    // The play field stays for the first 30 updates of the hold.
    updates(30);
    game->render();
    EXPECT_EQ(presentedPixel(20, 20), TILES_COLOUR + levelMap.cell(0).tile);
    game->update();
    game->render();
    EXPECT_EQ(presentedPixel(20, 20), SCREENS_COLOUR + 5);
    EXPECT_EQ(presentedPixel(320, 15), 73);

    EXPECT_FALSE(newGameRequested);
    clickAt(200, 290);
    EXPECT_TRUE(game->holding);
    EXPECT_TRUE(newGameRequested);
}
