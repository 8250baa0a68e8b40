// The one fixed-size main window and its message queue. Messages keep the
// numbers, word layout and key-state flags of the platform the game was
// designed on, so the window procedure reads exactly as designed: a mouse
// move carries its key-state flags in wParam and the position in lParam
// (x in the low 16 bits, y in the high 16 bits, client coordinates of the
// 420 x 300 play field); a menu command carries its id in the low word of
// wParam.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum : uint32_t {
    MSG_CREATE = 0x0001,
    MSG_DESTROY = 0x0002,
    MSG_ACTIVATE = 0x0006,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_COMMAND = 0x0111,
    MSG_MOUSEMOVE = 0x0200,
    MSG_LBUTTONDOWN = 0x0201,
    MSG_LBUTTONUP = 0x0202,
    MSG_RBUTTONDOWN = 0x0204,
    MSG_RBUTTONUP = 0x0205,
    MSG_MBUTTONDOWN = 0x0207,
    MSG_MBUTTONUP = 0x0208,
    MSG_QUERYNEWPALETTE = 0x030F,
    MSG_PALETTECHANGED = 0x0311,
};

// Key-state flags of mouse messages (wParam).
enum : uint32_t {
    KEYFLAG_LBUTTON = 0x0001,
    KEYFLAG_RBUTTON = 0x0002,
    KEYFLAG_SHIFT = 0x0004,
    KEYFLAG_CONTROL = 0x0008,
    KEYFLAG_MBUTTON = 0x0010,
};

struct Message {
    uint32_t id = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

inline intptr_t makePositionParam(int x, int y) {
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

using WindowProcedure = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// The menu bar, built by the game from its menu resource.
struct MenuItem {
    std::string text;
    uint16_t id = 0;             // command id; 65535 for an item without command
    bool popup = false;          // a popup whose items are `items`
    std::vector<MenuItem> items; // only for popups
};

// The mouse cursor, built by the game from its cursor resource: RGBA pixels
// (row by row from the top, 4 bytes each) and the hot spot.
struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint8_t> rgba;
};

struct WindowDescription {
    std::string title;     // also the class name
    int outerWidth = 426;  // the frame as on the original platform; the
    int outerHeight = 344; // client area inside it is 420 x 300
    int clientWidth = 420;
    int clientHeight = 300;
    std::vector<MenuItem> menu; // the menu bar, left to right
    CursorImage cursor;         // empty: the system arrow
    WindowProcedure procedure = nullptr;
};

// Creates and shows the main window. The procedure receives MSG_CREATE
// before this returns. False when no window can be made (no display).
bool createMainWindow(const WindowDescription& description);

// The default handling of a message: MSG_CLOSE destroys the window (the
// procedure then receives MSG_DESTROY); everything else is ignored. Returns 0.
intptr_t defaultWindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

// True when a message waits; never blocks.
bool peekMessage();
// Removes the next message, waiting for one if none waits. 1 for an
// ordinary message, 0 for MSG_QUIT (its exit code in wParam), -1 on error.
int getMessage(Message& message);
// Hands a message to the window procedure and returns its result.
intptr_t dispatchMessage(const Message& message);
// Queues MSG_QUIT with the exit code.
void postQuitMessage(int exitCode);

// Paint bookkeeping: the game invalidates, updates and validates the client
// area around each frame step; nothing is drawn by these.
void invalidateWindow();
void updateWindow();
void validateWindow();

// Whether a window of this program has the keyboard focus.
bool hasKeyboardFocus();

} // namespace platform
