// The least an SDL2 program can do to show what the game shows: a window of
// the game's size, and a 420 x 300 streaming texture refreshed and presented
// 25 times a second. The resource comparison measures the game against it.
//
// usage: minimal_sdl_reference <seconds> <window width> <window height>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <seconds> <window width> <window height>\n", argv[0]);
        return 2;
    }
    int seconds = std::atoi(argv[1]), width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_sdl_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("minimal reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 420, 300) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "minimal_sdl_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect field{0, height - 300 * (width / 420), 420 * (width / 420), 300 * (width / 420)};
    Uint32 start = SDL_GetTicks();
    for (Uint32 frame = 0; SDL_GetTicks() - start < Uint32(seconds) * 1000; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) seconds = 0;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < 300; ++y) {
                Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
                for (int x = 0; x < 420; ++x) row[x] = 0xFF000000u | ((x + frame) & 0xFF) << 16 | (y & 0xFF) << 8;
            }
            SDL_UnlockTexture(texture);
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &field);
        SDL_RenderPresent(renderer);
        Uint32 due = start + (frame + 1) * 40, now = SDL_GetTicks();
        if (due > now) SDL_Delay(due - now);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
