// What the pieces of the Windows backend share: the main window, the place
// of the play field in its client area, the last frame shown, and the
// running dialog.
#pragma once
#include <windows.h>

namespace platform::win32 {

constexpr int FIELD_WIDTH = 420;
constexpr int FIELD_HEIGHT = 300;

// The play field in the client area: a whole number of screen pixels per
// back-buffer pixel, centred; the rest of the client area stays black.
struct FieldLayout {
    int scale = 1;
    int x = 0, y = 0;
};

HWND mainWindow();
FieldLayout fieldLayout();
HINSTANCE programInstance();

// Shows the last presented frame again (a repaint, a changed layout).
void presentLastFrame(HDC dc);

// The dialog that runs modally now, or null.
HWND runningDialog();

// While an HTTP exchange runs, a request to close the window is held back
// and ends the exchange; the window closes when the exchange is over.
void setExchangeRunning(bool running);
bool closeRequested();

// Whether the sound is muted by the player (M or F12).
bool soundMuted();
void setSoundMuted(bool muted);

} // namespace platform::win32
