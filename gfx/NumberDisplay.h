// A counter that draws itself with digit pictures (picture d of the set
// shows digit d). It keeps the excess-one form of GuardedInt: it shows
// get() - 1, and a negative number as 0.
#pragma once
#include <cstdint>

#include "engine/GuardedInt.h"

class ImageSet;
class Screen;

class NumberDisplay : public GuardedInt {
public:
    enum : int32_t { ALIGN_CENTRE = 0,
        ALIGN_LEFT = 1,
        ALIGN_RIGHT = 2 };

    NumberDisplay(ImageSet* digits, Screen* screen);
    ~NumberDisplay() override = default;

    void setPosition(int32_t x, int32_t y);
    // Digit steps use the width of the picture the set has selected when the
    // draw begins, so whoever drew from the set last decides the spacing.
    void draw();

    int32_t minDigits = 0;          // leading zeros up to this many digits (at most 9)
    int32_t spacing = 0;            // pixels between two digit pictures
    int32_t alignment = ALIGN_LEFT; // other values act as ALIGN_LEFT
    int32_t anchorX = 0;
    int32_t anchorY = 0; // top row of the digits
    ImageSet* digits;
    Screen* screen; // null: never draws
};
