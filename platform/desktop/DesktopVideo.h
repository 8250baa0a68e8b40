// The one SDL window of the program and everything drawn into it: the play
// field (the last presented frame, scaled), the menu bar, and whatever a
// modal dialog draws over them with Dear ImGui. Window.h, Display.h and
// Dialogs.h are built on this.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/desktop/ViewLayout.h"

namespace desktop {

// Opens the window, its renderer and ImGui. False (with a message on
// stderr) when that cannot be done.
bool openVideo(const platform::WindowDescription& description);
// Tears everything down; called by main once the game has returned.
void closeVideo();
bool videoOpen();
SDL_Window* videoWindow();

// The game's window was destroyed: it disappears from the screen, and
// nothing is drawn any more.
void hideVideo();
bool videoHidden();

// The menu bar the window was made with, the window's own View menu last.
const std::vector<platform::MenuItem>& videoMenu();

void setPalette(const platform::PaletteColour colours[256]);
// Converts the frame into the texture that every later render shows.
void uploadFrame(const uint8_t* pixels, int width, int height);

// Draws ImGui content over the frame; called inside an ImGui frame.
using Overlay = void (*)(void* context);

// Renders one picture: the field, the menu bar (greyed out unless
// `menuEnabled`), then the overlay. Returns the id of a menu command the
// user chose in it, or -1.
int renderFrame(bool menuEnabled, Overlay overlay, void* context);
// SDL's ticks when renderFrame last showed a picture.
uint32_t lastRenderTicks();

// How the window starts, from the command line, over the player's
// remembered choices: scale 0 is the remembered one (else the largest that
// fits), false leaves fullscreen and the sound as remembered. Set before
// openVideo.
void setStartView(int scale, bool fullscreen, bool muted);

// Scale up or down (windowed only) and fullscreen on and off.
void changeScale(int step);
void toggleFullscreen();
int windowScaleNow();
bool fullscreenOn();

// A mouse position in window coordinates as a back-buffer pixel; false
// outside the play field.
bool windowToBackBuffer(int windowX, int windowY, int& x, int& y);
// The window coordinates of the centre of a back-buffer pixel.
void backBufferToWindow(int x, int y, int& windowX, int& windowY);
// Frames a rectangle of back-buffer pixels over the field, in the picture
// being drawn (inside an ImGui frame), never in the game's frame.
void frameFieldArea(int x, int y, int width, int height);
// Whether the menu has the mouse: the pointer (window y) is on the menu
// strip, or a popup is open or under it.
bool menuHasMouse(int windowY);

// Dialog units in ImGui coordinates for the font in use.
float dialogUnitX();
float dialogUnitY();
// The size of one back-buffer pixel in ImGui coordinates.
float fieldPixel();
// ImGui coordinates of the window's centre.
float centreX();
float centreY();

} // namespace desktop
