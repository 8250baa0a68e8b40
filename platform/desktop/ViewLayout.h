// Where the menu strip and the play field go in the window. The play field
// is always shown at a whole number of screen pixels per back-buffer pixel,
// so every pixel of the art stays a crisp square; what is left around it
// (in fullscreen) stays black.
#pragma once

namespace desktop {

constexpr int FIELD_WIDTH = 420;
constexpr int FIELD_HEIGHT = 300;
// The menu bar's height in back-buffer pixels; it scales with the field.
constexpr int MENU_STRIP_HEIGHT = 20;

struct ViewLayout {
    int scale = 1; // output pixels per back-buffer pixel
    int menuHeight = MENU_STRIP_HEIGHT;
    int fieldX = 0; // top-left corner of the play field, output pixels
    int fieldY = MENU_STRIP_HEIGHT;
};

// The largest scale whose window (menu strip and play field) takes at most
// 85% of the usable screen area each way, leaving room for the window's
// frame and the desktop's panels; at least 1.
int comfortableScale(int usableWidth, int usableHeight);

struct WindowPlace {
    int x = 0, y = 0;
};

// Where a window of that size goes on the usable area of a screen: centred,
// but never with its top or left edge off the area, so the menu bar stays
// in reach even on a screen smaller than the window.
WindowPlace centredWindow(int usableX, int usableY, int usableWidth, int usableHeight, int width, int height);

// The layout for an output area: the largest scale at which menu strip and
// field fit (at least 1), the menu strip at the top, the field centred in
// the rest.
ViewLayout layoutView(int outputWidth, int outputHeight);

// An output pixel as a back-buffer pixel. False outside the play field.
bool toBackBuffer(const ViewLayout& layout, int outputX, int outputY, int& x, int& y);

} // namespace desktop
