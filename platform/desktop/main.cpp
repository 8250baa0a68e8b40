// The desktop program: SDL up, then the game's own entry, then SDL down.
#include <SDL.h>

#include <cstdio>

#include "platform/Entry.h"
#include "platform/desktop/DesktopVideo.h"

int main(int, char**) {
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
