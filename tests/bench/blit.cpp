// The cost of the drawing primitives against the plainest copies of the
// same bytes, in one run: the blit of an opaque full-screen picture against
// a memcpy of the back buffer, the blit of a transparent 25 x 25 sprite, and
// the decoding of full-screen pictures of the program (and of one made of
// nothing but long runs) against a memset of the same number of pixels.
// Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/Image.h"
#include "gfx/ImageSet.h"
#include "gfx/ResourceStream.h"
#include "gfx/RleDecoder.h"
#include "gfx/Screen.h"
#include "platform/Resources.h"
#include "tests/bench/RatioReporter.h"

namespace {

constexpr int PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr int RECORD_HEADER = 12; // magic, width, height; the code follows

// Pixels that vary like artwork and never hold the transparent index.
void paint(Image& image) {
    for (int i = 0; i < image.pixelCount; i++) image.pixels[i] = static_cast<uint8_t>((i * 37 + i / 420) % 230);
}

void opaqueBlit(benchmark::State& state) {
    Image screen(SCREEN_WIDTH, SCREEN_HEIGHT), picture(SCREEN_WIDTH, SCREEN_HEIGHT);
    paint(picture);
    picture.updateTransparency();
    for (auto _ : state) {
        screen.blit(picture, 0, 0);
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(opaqueBlit);

void backBufferMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(PIXELS, 7), to(PIXELS);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), PIXELS);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(backBufferMemcpy);

// A carried deflector: a diagonal bar with transparent corners.
void transparentSpriteBlit(benchmark::State& state) {
    Image screen(SCREEN_WIDTH, SCREEN_HEIGHT), sprite(25, 25);
    for (int y = 0; y < 25; y++)
        for (int x = 0; x < 25; x++) sprite.pixels[y * 25 + x] = (x - y < 6 && y - x < 6) ? 40 : TRANSPARENT_INDEX;
    sprite.updateTransparency();
    int x = 0;
    for (auto _ : state) {
        screen.blit(sprite, 7 + x, 8 + x / 2);
        x = (x + 25) % 300;
        benchmark::DoNotOptimize(screen.pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(transparentSpriteBlit);

// The code of a full-screen picture of the program: the play-field frame
// (257), or picture `index` of image set `id`.
std::vector<uint8_t> pictureCode(int id, int index) {
    platform::ResourceBytes bytes;
    if (!platform::findResource(platform::ResourceType::RCDATA, id, bytes)) return {};
    ResourceStream stream;
    stream.openMemory(bytes.data, static_cast<int32_t>(bytes.size));
    if (index >= 0) {
        stream.readU16();
        for (int i = 0; i < index; i++) {
            Image skipped;
            if (!skipped.readFrom(stream)) return {};
        }
    }
    const int32_t start = stream.position;
    Image picture;
    if (!picture.readFrom(stream) || picture.pixelCount != PIXELS) return {};
    return std::vector<uint8_t>(stream.data + start + RECORD_HEADER, stream.data + stream.position);
}

// A picture of nothing but runs of 255 pixels: the fastest code there is.
std::vector<uint8_t> longRunsCode() {
    std::vector<uint8_t> code = {0};
    for (int left = PIXELS; left > 0; left -= 255) {
        code.insert(code.end(), {0, static_cast<uint8_t>(left / 255 % 200 + 1), static_cast<uint8_t>(left < 255 ? left : 255)});
    }
    return code;
}

void rleDecode(benchmark::State& state, int id, int index) {
    const std::vector<uint8_t> code = id == 0 ? longRunsCode() : pictureCode(id, index);
    if (code.empty()) {
        state.SkipWithError("no such full-screen picture among the resources");
        return;
    }
    RleDecoder decoder;
    for (auto _ : state) {
        int32_t consumed = decoder.decode(code.data(), static_cast<int32_t>(code.size()), PIXELS);
        benchmark::DoNotOptimize(consumed);
        benchmark::DoNotOptimize(decoder.buffer);
        benchmark::ClobberMemory();
    }
    state.counters["code bytes"] = static_cast<double>(code.size());
}
BENCHMARK_CAPTURE(rleDecode, playField, 257, -1);
BENCHMARK_CAPTURE(rleDecode, titleScreen, 260, 5);
BENCHMARK_CAPTURE(rleDecode, levelComplete, 260, 0);
BENCHMARK_CAPTURE(rleDecode, longRuns, 0, -1);

void pixelMemset(benchmark::State& state) {
    std::vector<uint8_t> to(PIXELS);
    for (auto _ : state) {
        std::memset(to.data(), 7, PIXELS);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(pixelMemset);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("opaque full-screen blit / memcpy", "opaqueBlit", "backBufferMemcpy");
    reporter.printRatio("transparent 25 x 25 sprite blit / full-screen memcpy", "transparentSpriteBlit", "backBufferMemcpy");
    reporter.printRatio("decode of the play-field frame / memset", "rleDecode/playField", "pixelMemset");
    reporter.printRatio("decode of the title screen / memset", "rleDecode/titleScreen", "pixelMemset");
    reporter.printRatio("decode of the level-complete screen / memset", "rleDecode/levelComplete", "pixelMemset");
    reporter.printRatio("decode of a screen of 255-pixel runs / memset", "rleDecode/longRuns", "pixelMemset");
    benchmark::Shutdown();
    return 0;
}
