// The desktop program: SDL up, then the game's own entry, then SDL down.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Entry.h"
#include "platform/desktop/DesktopVideo.h"
#include "platform/desktop/VideoDrivers.h"

namespace {

void sayNoDisplay(const char* why) {
    std::fprintf(stderr, "didavav: no display to open the game's window on (%s). "
                         "Start it from a graphical desktop session.\n",
        why);
}

// Starts SDL's video on the first driver that works, and on no other.
bool startVideo() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    std::vector<std::string> drivers = desktop::videoDriversToTry(chosen, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (drivers.empty()) {
        sayNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    std::string errors;
    for (const std::string& driver : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        errors += (errors.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    sayNoDisplay(errors.c_str());
    return false;
}

} // namespace

int main(int, char**) {
    // A puzzle in a window: the desktop keeps its compositor and its
    // screen saver while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Solvind Didavav ED");
    // SIGINT and SIGTERM become SDL_QUIT, which closes the game's window.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "didavav: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (!startVideo()) {
        SDL_Quit();
        return 1;
    }
    int exitCode = platform::gameMain();
    desktop::closeVideo();
    SDL_Quit();
    return exitCode;
}
