// The desktop's present path against SDL's own conversion of the same
// frame, in one run: our palette table turning the 420 x 300 indexed frame
// into the texture's ARGB8888 pixels, against SDL_BlitSurface from an 8-bit
// surface with the same palette to an ARGB8888 surface. A memcpy of the
// 32-bit result is the floor neither can go below.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/desktop/FrameConversion.h"

namespace {

constexpr int WIDTH = 420, HEIGHT = 300;

// Pixels that vary like a game frame: runs of one colour broken by detail.
std::vector<uint8_t> frame() {
    std::vector<uint8_t> pixels(WIDTH * HEIGHT);
    uint32_t state = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 5 == 0) state = state * 214013u + 2531011u;
        pixels[i] = static_cast<uint8_t>((state >> 16) & 0xFF);
    }
    return pixels;
}

void colours(platform::PaletteColour out[256]) {
    for (int i = 0; i < 256; ++i) out[i] = {uint8_t(i), uint8_t(i * 7), uint8_t(255 - i)};
}

void presentPath(benchmark::State& state) {
    std::vector<uint8_t> pixels = frame();
    platform::PaletteColour palette[256];
    colours(palette);
    uint32_t table[256];
    desktop::buildPixelTable(palette, table);
    std::vector<uint32_t> texture(WIDTH * HEIGHT);
    for (auto _ : state) {
        desktop::convertFrame(pixels.data(), WIDTH, HEIGHT, table, texture.data(), WIDTH * 4);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT);
}

void sdlBlitSurface(benchmark::State& state) {
    std::vector<uint8_t> pixels = frame();
    platform::PaletteColour palette[256];
    colours(palette);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WIDTH, HEIGHT, 8, WIDTH, SDL_PIXELFORMAT_INDEX8);
    SDL_Color sdlColours[256];
    for (int i = 0; i < 256; ++i) sdlColours[i] = {palette[i].red, palette[i].green, palette[i].blue, 255};
    SDL_SetPaletteColors(source->format->palette, sdlColours, 0, 256);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    for (auto _ : state) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        benchmark::DoNotOptimize(target->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT);
    SDL_FreeSurface(target);
    SDL_FreeSurface(source);
}

void memcpyOfTheResult(benchmark::State& state) {
    std::vector<uint32_t> from(WIDTH * HEIGHT, 0xFF102030u), to(WIDTH * HEIGHT);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT);
}

} // namespace

BENCHMARK(presentPath);
BENCHMARK(sdlBlitSurface);
BENCHMARK(memcpyOfTheResult);
BENCHMARK_MAIN();
