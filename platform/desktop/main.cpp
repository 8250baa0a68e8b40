// The desktop program: SDL up, then the game's own entry, then SDL down.
#include <SDL.h>

#include <cstdio>

#include "platform/Entry.h"
#include "platform/desktop/DesktopVideo.h"

int main(int, char**) {
    // A puzzle in a window: the desktop keeps its compositor and its
    // screen saver while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Solvind Didavav ED");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "didavav: no display to open the game's window on (%s). "
                             "Start it from a graphical desktop session.\n", SDL_GetError());
        return 1;
    }
    int exitCode = platform::gameMain();
    desktop::closeVideo();
    SDL_Quit();
    return exitCode;
}
