#include <gtest/gtest.h>

#include <utility>

#include "gfx/ImageSet.h"
#include "gfx/NumberDisplay.h"
#include "unit/gfx/GfxFixtures.h"

namespace {

// Digit d is a transparent 9 x 13 picture whose only opaque pixel, its
// top-left one, holds 100 + d; the colon (picture 10) is 3 x 7. A draw then
// leaves one marked pixel per digit on the anchor row, overlapping or not.
struct DigitSet {
    DigitSet() {
        for (int d = 0; d < 10; d++) {
            Image* digit = solidImage(9, 13, TRANSPARENT_INDEX);
            digit->pixels[0] = static_cast<uint8_t>(100 + d);
            digit->updateTransparency();
            set.append(digit);
        }
        set.append(solidImage(3, 7, 50));
        set.select(0); // a loaded set has its colon selected; start from a digit
    }
    ImageSet set;
};

using Drawn = std::vector<std::pair<int, int>>; // (column, digit)

Drawn drawnDigits(const MemoryScreen& target, int row) {
    Drawn drawn;
    for (int x = 0; x < target.screen.width; x++) {
        uint8_t p = target.at(x, row);
        if (p >= 100 && p < 110) drawn.emplace_back(x, p - 100);
    }
    return drawn;
}

} // namespace

TEST(NumberDisplayTest, DrawsTheNumberAlignedOnItsAnchor) {
    struct Case {
        int32_t stored, minDigits, alignment, spacing, anchorX;
        Drawn drawn;
    };
    const Case cases[] = {
        {1, 0, 1, 3, 10, {{10, 0}}}, // stored 1 is zero
        {0, 0, 1, 3, 10, {{10, 0}}}, // below zero shows 0
        {-500, 0, 1, 3, 10, {{10, 0}}},
        {6, 2, 1, 3, 10, {{10, 0}, {22, 5}}},
        {124, 2, 1, 3, 10, {{10, 1}, {22, 2}, {34, 3}}},
        {121, 0, 2, 3, 262, {{226, 1}, {238, 2}, {250, 0}}}, // ends at the anchor
        {121, 0, 0, 3, 262, {{244, 1}, {256, 2}, {268, 0}}}, // centred: 262 - 36 / 2
        {13, 0, 0, 3, 262, {{250, 1}, {262, 2}}},
        {121, 0, 7, 3, 262, {{262, 1}, {274, 2}, {286, 0}}}, // unknown alignment starts there
        {11, 0, 0, 0, 100, {{91, 1}, {100, 0}}},
        {46, 0, 0, 0, 100, {{91, 4}, {100, 5}}},
        {6, 12, 1, 0, 0, {{0, 0}, {9, 0}, {18, 0}, {27, 0}, {36, 0}, {45, 0}, {54, 0}, {63, 0}, {72, 5}}},
        {INT32_MAX, 0, 1, 1, 0,
            {{0, 2}, {10, 1}, {20, 4}, {30, 7}, {40, 4}, {50, 8}, {60, 3}, {70, 6}, {80, 4}, {90, 6}}},
    };
    for (const Case& c : cases) {
        DigitSet digits;
        MemoryScreen target;
        NumberDisplay display(&digits.set, &target.screen);
        display.set(c.stored);
        display.minDigits = c.minDigits;
        display.alignment = c.alignment;
        display.spacing = c.spacing;
        display.setPosition(c.anchorX, 281);
        display.draw();
        EXPECT_EQ(drawnDigits(target, 281), c.drawn) << "stored " << c.stored << " alignment " << c.alignment;
        EXPECT_EQ(drawnDigits(target, 280), Drawn{}); // the anchor is the top row
    }
}

TEST(NumberDisplayTest, StepComesFromThePictureSelectedBeforeTheDraw) {
    DigitSet digits;
    MemoryScreen target;
    NumberDisplay display(&digits.set, &target.screen);
    display.spacing = 3;
    display.setPosition(100, 0);
    display.set(storedCount(47));
    digits.set.select(10); // someone drew the 3-pixel colon last
    display.draw();
    EXPECT_EQ(drawnDigits(target, 0), (Drawn{{100, 4}, {106, 7}}));
    EXPECT_EQ(digits.set.currentIndex, 7u); // the last digit drawn stays selected
}

TEST(NumberDisplayTest, WithoutAScreenItStillCounts) {
    DigitSet digits;
    NumberDisplay display(&digits.set, nullptr);
    display.add(storedCount(5));
    digits.set.select(10);
    display.draw();
    EXPECT_EQ(display.countOf(), 5);
    EXPECT_EQ(digits.set.currentIndex, 10u); // no digit was selected

    ImageSet empty;
    MemoryScreen target;
    NumberDisplay noDigits(&empty, &target.screen);
    noDigits.draw();
}
