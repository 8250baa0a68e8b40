/*
 * Works out window and field positions in whole pixels, from sizes the caller supplies and without
 * any state.
 */
#include "platform/desktop/ViewLayout.h"

#include <algorithm>

namespace desktop {

int comfortableScale(int usableWidth, int usableHeight) {
    int scale = 1;
    // Multiplying by 20 and 17 tests the 85% in integers. On 1920 x 1080, scale 3 fits the width
    // (25200 <= 32640) but not the height (19200 > 18360), so the result is 2.
    while (FIELD_WIDTH * (scale + 1) * 20 <= usableWidth * 17 &&
        (FIELD_HEIGHT + MENU_STRIP_HEIGHT) * (scale + 1) * 20 <= usableHeight * 17)
        ++scale;
    return scale;
}

WindowPlace centredWindow(int usableX, int usableY, int usableWidth, int usableHeight, int width, int height) {
    WindowPlace place;
    place.x = usableX + std::max(0, (usableWidth - width) / 2);
    place.y = usableY + std::max(0, (usableHeight - height) / 2);
    return place;
}

ViewLayout layoutView(int outputWidth, int outputHeight) {
    ViewLayout layout;
    layout.scale = std::max(1, std::min(outputWidth / FIELD_WIDTH, outputHeight / (FIELD_HEIGHT + MENU_STRIP_HEIGHT)));
    layout.menuHeight = MENU_STRIP_HEIGHT * layout.scale;
    layout.fieldX = std::max(0, (outputWidth - FIELD_WIDTH * layout.scale) / 2);
    layout.fieldY = layout.menuHeight + std::max(0, (outputHeight - layout.menuHeight - FIELD_HEIGHT * layout.scale) / 2);
    return layout;
}

bool toBackBuffer(const ViewLayout& layout, int outputX, int outputY, int& x, int& y) {
    int dx = outputX - layout.fieldX, dy = outputY - layout.fieldY;
    // Tested before dividing, because integer division rounds towards zero: at scale 2 a dx of -1
    // would give column 0 and count as inside.
    if (dx < 0 || dy < 0) return false;
    x = dx / layout.scale;
    y = dy / layout.scale;
    return x < FIELD_WIDTH && y < FIELD_HEIGHT;
}

} // namespace desktop
