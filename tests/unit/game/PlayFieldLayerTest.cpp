// The composed play field must put on the screen exactly what drawing the
// background and every tile gives, frame after frame, whatever changes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "game/LevelMap.h"
#include "game/PlayFieldLayer.h"
#include "gfx/Image.h"
#include "gfx/ImageSet.h"
#include "gfx/Screen.h"

namespace {

// A screen of our own memory, filled with what an earlier frame left.
struct Target {
    Target() : screen(SCREEN_WIDTH, SCREEN_HEIGHT), memory(SCREEN_WIDTH * SCREEN_HEIGHT) {
        screen.pixels = memory.data();
        for (size_t i = 0; i < memory.size(); ++i) memory[i] = uint8_t(i * 7 + 3);
    }
    ~Target() { screen.pixels = nullptr; }
    Screen screen;
    std::vector<uint8_t> memory;
};

// A pattern with transparent pixels in it when `holes`.
Image* patterned(int32_t w, int32_t h, uint8_t seed, bool holes) {
    Image* image = new Image(w, h);
    for (int32_t i = 0; i < image->pixelCount; ++i) {
        image->pixels[i] = uint8_t(seed + i % 17);
        if (holes && i % 5 == 0 && i + 1 < image->pixelCount) image->pixels[i] = TRANSPARENT_INDEX;
    }
    image->updateTransparency();
    return image;
}

class PlayFieldLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tiles with holes: the background shows through them.
        for (int i = 0; i < TILE_COUNT; ++i) tiles.append(patterned(25, 25, uint8_t(40 + i), i % 2 == 1));
        seedRandom(1234);
        map.generate(13, 10, &tiles, 5);
        map.setOrigin(7, 8);
        background.reset(patterned(SCREEN_WIDTH, SCREEN_HEIGHT, 1, false));
    }
    void TearDown() override { theScreen = saved; }

    // Draws one frame both ways and compares the screens and the set's selection.
    void expectSameFrame(const char* what) {
        tiles.select(3); // whatever another user of the set chose last
        theScreen = &drawn.screen;
        background->draw(0, 0);
        map.draw();
        uint32_t selectedByDrawing = tiles.currentIndex;
        tiles.select(3);
        theScreen = &layered.screen;
        layer.draw(*background, map);
        EXPECT_EQ(layered.memory, drawn.memory) << what;
        EXPECT_EQ(tiles.currentIndex, selectedByDrawing) << what;
    }

    // What moves over the play field between two frames, drawn on both screens.
    void drawOver(int32_t seed) {
        std::unique_ptr<Image> pulse(patterned(13, 13, 200, true));
        std::unique_ptr<Image> wide(patterned(60, 40, 150, false));
        for (Screen* screen : {&drawn.screen, &layered.screen}) {
            for (int32_t i = 0; i < 40; ++i) screen->blit(*pulse, (seed * 31 + i * 37) % 440 - 10, (seed * 17 + i * 23) % 320 - 10);
            screen->blit(*wide, 380 - seed % 50, 250 + seed % 70); // across the edges
            screen->fillRect(315, 11, 90, 17, 73);
        }
    }

    Screen* saved = theScreen;
    Target drawn, layered;
    ImageSet tiles;
    LevelMap map;
    std::unique_ptr<Image> background;
    PlayFieldLayer layer;
};

} // namespace

TEST_F(PlayFieldLayerTest, ShowsWhatDrawingGivesAsTheMapChanges) {
    expectSameFrame("the first frame");
    expectSameFrame("an unchanged frame");
    for (int32_t frame = 1; frame <= 20; ++frame) {
        drawOver(frame);
        expectSameFrame("pulses, numbers and pictures drawn over the last frame");
    }
    layered.screen.blit(*background, 0, 0); // another screen drawn in between
    drawn.screen.blit(*background, 0, 0);
    expectSameFrame("after a full-screen picture");
    drawOver(8);
    map.cell(40).tile = TILE_FIRST_DEFLECTOR + 1;
    expectSameFrame("a deflector placed");
    map.cell(40).tile = TILE_GRASS;
    map.cell(129).tile = TILE_TREE;
    expectSameFrame("taken away again, and the last cell changed");
    drawOver(9);
    map.setOrigin(20, 30);
    expectSameFrame("the map moved, partly off the screen");
    drawOver(10);
    expectSameFrame("and drawn over");
    map.generate(13, 10, &tiles, 9);
    expectSameFrame("a new level");
}

TEST_F(PlayFieldLayerTest, WhatTheScreenShowsThroughIsDrawnAsBefore) {
    map.cell(17).tile = 500; // a tile the set does not have
    expectSameFrame("an unknown tile");
    map.cell(17).tile = TILE_GRASS;
    drawOver(3);
    expectSameFrame("known again, after drawing over");
    background.reset(patterned(SCREEN_WIDTH, SCREEN_HEIGHT, 1, true));
    expectSameFrame("a background with holes");
    background.reset(patterned(100, 80, 1, false));
    expectSameFrame("a background smaller than the screen");
}

TEST_F(PlayFieldLayerTest, TwoLayersTakingTurnsOnOneScreenEachDrawTheirOwn) {
    // Another game's layer put down in between leaves nothing of it behind,
    // though little is drawn over either.
    LevelMap other;
    seedRandom(99);
    other.generate(13, 10, &tiles, 7);
    other.setOrigin(7, 8);
    PlayFieldLayer second;
    std::unique_ptr<Image> pulse(patterned(13, 13, 200, true));
    for (int32_t frame = 1; frame <= 4; ++frame) {
        expectSameFrame("this game's frame");
        theScreen = &layered.screen;
        second.draw(*background, other);
        theScreen = &drawn.screen;
        background->draw(0, 0);
        other.draw();
        for (Screen* screen : {&drawn.screen, &layered.screen}) screen->blit(*pulse, 30 * frame, 20 * frame);
    }
    expectSameFrame("back to this game");
}
