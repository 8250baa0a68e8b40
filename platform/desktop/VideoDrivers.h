// Which of SDL's video drivers the program may start on. Only drivers that
// put a window in front of a person will do: left to itself SDL falls back
// to drivers such as offscreen or KMSDRM, and the game would then run on
// with nobody able to see it, stop it or close it.
#pragma once
#include <string>
#include <vector>

namespace desktop {

// The drivers to try, in order. A driver the user named in SDL_VIDEODRIVER
// (`chosen`) is the only one; otherwise X11 if DISPLAY is set and Wayland
// if WAYLAND_DISPLAY is. Empty means there is no display to use. Null and
// empty strings both mean unset.
std::vector<std::string> videoDriversToTry(const char* chosen, const char* display, const char* waylandDisplay);

} // namespace desktop
