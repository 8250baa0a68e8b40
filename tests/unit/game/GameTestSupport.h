// Shared set-up of the game tests: picture sets of the real sizes, each
// picture a solid colour of its own so that a test can tell from the back
// buffer which picture was drawn where, and a running Game.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/GuardedInt.h"
#include "engine/MouseState.h"
#include "engine/Random.h"
#include "game/CountdownClock.h"
#include "game/DeflectorCursor.h"
#include "game/DeflectorTray.h"
#include "game/Game.h"
#include "game/ImageSets.h"
#include "game/LevelMap.h"
#include "game/PlayFieldGeometry.h"
#include "game/SignalPulse.h"
#include "game/TvScreen.h"
#include "gfx/ActorList.h"
#include "gfx/Image.h"
#include "gfx/ImageSet.h"
#include "gfx/NumberDisplay.h"
#include "gfx/Screen.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/HeadlessSound.h"

namespace gametest {

// First colour of each set; picture i has colour first + i.
constexpr uint8_t SCREENS_COLOUR = 10;
constexpr uint8_t BANNERS_COLOUR = 20;
constexpr uint8_t DIGITS_COLOUR = 30;
constexpr uint8_t DEFLECTORS_COLOUR = 50;
constexpr uint8_t TILES_COLOUR = 60;
constexpr uint8_t TV_COLOUR = 100;
constexpr uint8_t PULSES_COLOUR = 120;

inline void fillSet(ImageSet& set, const std::vector<std::pair<int, int>>& sizes, uint8_t firstColour) {
    if (set.count != 0) {
        return;
    }
    uint8_t colour = firstColour;
    for (auto [w, h] : sizes) {
        auto* image = new Image(w, h);
        for (int i = 0; i < w * h; ++i) {
            image->pixels[i] = colour;
        }
        ++colour;
        set.append(image);
    }
}

inline std::vector<std::pair<int, int>> repeat(int n, int w, int h) {
    return std::vector<std::pair<int, int>>(n, {w, h});
}

// Fills the process-wide sets once; a Game then keeps them as they are.
inline void prepareImageSets() {
    fillSet(screenImages, {{420, 300}, {270, 195}, {267, 194}, {268, 195}, {288, 117}, {420, 300}, {210, 66}},
        SCREENS_COLOUR);
    fillSet(bannerImages, repeat(6, 199, 64), BANNERS_COLOUR);
    auto digits = repeat(10, 9, 13);
    digits.push_back({3, 7});
    fillSet(digitImages, digits, DIGITS_COLOUR);
    auto deflectors = repeat(4, 20, 18);
    for (int i = 0; i < 4; ++i) {
        deflectors.push_back({25, 25});
    }
    fillSet(deflectorImages, deflectors, DEFLECTORS_COLOUR);
    fillSet(tileImages, repeat(28, 25, 25), TILES_COLOUR);
    fillSet(tvImages, repeat(9, 59, 48), TV_COLOUR);
    fillSet(pulseImages, repeat(4, 13, 13), PULSES_COLOUR);
}

// Index of a picture within its set, -1 when it is not one of them.
inline int pictureIndex(const ImageSet& set, const Image* image) {
    for (int i = 0; i < set.count; ++i) {
        if (set.images[i] == image) {
            return i;
        }
    }
    return -1;
}

inline int cellIndex(int column, int row) { return column + row * MAP_COLUMNS; }
// Pixel in the middle of a cell.
inline int cellMiddleX(int column) { return MAP_ORIGIN_X + column * CELL_SIZE + CELL_SIZE / 2; }
inline int cellMiddleY(int row) { return MAP_ORIGIN_Y + row * CELL_SIZE + CELL_SIZE / 2; }

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        prepareImageSets();
        // These tests are about the rules, not the sounds: every effect goes
        // to the wave player, which needs no samples.
        headless::soundDeviceAvailable = false;
        headless::eventSink = [](const std::string&) {};
        mouseState.primaryHeld = 0;
        mouseState.previousPrimaryHeld = 0;
        mouseState.primaryEvent = 0;
        mouseState.x = 0;
        mouseState.y = 0;
        game = std::make_unique<Game>(newGameRequested);
        seedRandom(12345);
    }

    void TearDown() override {
        game.reset();
    }

    void updates(int n) {
        for (int i = 0; i < n; ++i) {
            game->update();
        }
    }

    // Press and release the left button at (x, y): the release is seen by
    // the second update, which is the one the click acts in.
    void clickAt(int x, int y) {
        mouseState.x = static_cast<uint16_t>(x);
        mouseState.y = static_cast<uint16_t>(y);
        mouseState.primaryHeld = 1;
        game->update();
        mouseState.primaryHeld = 0;
        game->update();
    }

    // Leaves the title screen with a click in a neutral spot.
    void leaveTitle() {
        updates(GAME_TITLE_HOLD);
        clickAt(200, 290);
        ASSERT_FALSE(game->onTitle);
    }

    // A map of grass only, with the given number of houses still to reach.
    void clearMap(int housesLeft) {
        for (auto& cell : game->levelMap.cells) {
            cell->tile = TILE_GRASS;
            cell->visited = false;
        }
        game->housesLeftDisplay->set(storedCount(housesLeft));
    }

    int score() { return game->scoreDisplay->countOf(); }

    bool newGameRequested = false;
    std::unique_ptr<Game> game;
};

} // namespace gametest
