#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/KeyboardPlay.h"

using desktop::FieldArea;
using desktop::KeyboardPlay;

namespace {

// Keys as letters: l r u d.
FieldArea after(const std::string& keys) {
    KeyboardPlay play;
    for (char key : keys) {
        switch (key) {
        case 'l': play.move(KeyboardPlay::Direction::LEFT); break;
        case 'r': play.move(KeyboardPlay::Direction::RIGHT); break;
        case 'u': play.move(KeyboardPlay::Direction::UP); break;
        default: play.move(KeyboardPlay::Direction::DOWN); break;
        }
    }
    return play.area();
}

} // namespace

TEST(KeyboardPlay, TheArrowsWalkTheMapAndReachTheSlotAndTheMastTop) {
    struct Case {
        const char* keys;
        int centreX, centreY;
    } cases[] = {
        {"r", 7 + 6 * 25 + 12, 8 + 5 * 25 + 12}, // the first key only shows the middle cell
        {"rl", 7 + 5 * 25 + 12, 8 + 5 * 25 + 12},
        {"rllllllllll", 7 + 12, 8 + 5 * 25 + 12},         // stops at the left edge
        {"ruuuuuuuu", 7 + 6 * 25 + 12, 8 + 12},           // and at the top
        {"rdddddddd", 7 + 6 * 25 + 12, 8 + 9 * 25 + 12},  // and at the bottom
        {"rrrrrrrr", 380, 183},                           // past the last column, low: the slot
        {"ruuurrrrrrr", 381, 55},                         // high: the mast top
        {"rrrrrrrrrrrr", 380, 183},                       // Right stays at the slot
        {"rrrrrrrru", 381, 55},                           // the slot, Up: the mast top
        {"rrrrrrrrud", 380, 183},                         // and Down again
        {"rrrrrrrrl", 7 + 12 * 25 + 12, 8 + 5 * 25 + 12}, // Left: back to the row it left
        {"ruuurrrrrrrdl", 7 + 12 * 25 + 12, 8 + 2 * 25 + 12},
    };
    for (const Case& c : cases) {
        FieldArea area = after(c.keys);
        EXPECT_EQ(area.centreX(), c.centreX) << c.keys;
        EXPECT_EQ(area.centreY(), c.centreY) << c.keys;
    }
}

TEST(KeyboardPlay, TheMastTopIsFramedAsItsClickArea) {
    FieldArea mast = after("ruuurrrrrrr");
    EXPECT_EQ(mast.width, 50);
    EXPECT_EQ(mast.height, 100);
}
