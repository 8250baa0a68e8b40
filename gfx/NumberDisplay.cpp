/*
 * Splits the shown value into decimal digits, lowest first, turns them round and blits one picture
 * per digit from the aligned left edge.
 */
#include "gfx/NumberDisplay.h"

#include "gfx/ImageSet.h"
#include "gfx/Screen.h"

NumberDisplay::NumberDisplay(ImageSet* digitSet, Screen* target) : digits(digitSet), screen(target) {}

void NumberDisplay::setPosition(int32_t x, int32_t y) {
    anchorX = x;
    anchorY = y;
}

void NumberDisplay::draw() {
    if (!screen) return;
    int64_t v = int64_t{get()} - 1;
    if (v < 0) v = 0;
    if (!digits || !digits->current) return;

    // Ten digits hold any positive 32-bit number; leading zeros stop at 9.
    char text[10];
    int32_t n = 0;
    char reversed[10];
    // Runs at least once, so 0 still gives one digit.
    do {
        reversed[n++] = static_cast<char>(v % 10);
        v /= 10;
    } while (v > 0);
    const int32_t padded = minDigits > 9 ? 9 : minDigits;
    while (n < padded) reversed[n++] = 0;
    for (int32_t i = 0; i < n; i++) text[i] = reversed[n - 1 - i];

    // Measured before select changes current, so all digits advance equally: three digits 10 wide
    // with spacing 2, centred on 100, start at 100 - 36 / 2 = 82.
    const int32_t step = digits->current->width + spacing;
    int32_t column = anchorX;
    if (alignment == ALIGN_CENTRE) column = anchorX - (step * n) / 2;
    else if (alignment == ALIGN_RIGHT) column = anchorX - step * n;

    for (int32_t i = 0; i < n; i++) {
        digits->select(text[i]);
        screen->blit(*digits->current, column, anchorY);
        column += step;
    }
}
