// The cost of one game frame (update and render) while the signal is sent
// with many pulses in flight, against copying the back buffer once with
// memcpy, in the same run. Prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/GuardedInt.h"
#include "engine/MouseState.h"
#include "game/CountdownClock.h"
#include "game/DeflectorTray.h"
#include "game/Game.h"
#include "game/ImageSets.h"
#include "game/LevelMap.h"
#include "gfx/ActorList.h"
#include "gfx/NumberDisplay.h"
#include "gfx/Screen.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessSound.h"
#include "tests/bench/RatioReporter.h"

namespace {

constexpr int PREFILL_FRAMES = 300; // pulses in flight when timing starts: 100
constexpr int TIMED_FRAMES = 100;   // and 133 when it ends

// A snake of deflectors through every row, so that the pulses stay on the
// map for hundreds of frames: along row 0 to the left, down, along row 1 to
// the right, down, and so on.
void layOutSnake(LevelMap& levelMap) {
    for (auto& cell : levelMap.cells) {
        cell->tile = 0;
        cell->visited = false;
    }
    for (int row = 0; row < 10; row += 2) {
        levelMap.cell(0 + row * 13).tile = 2;       // from the right, down
        levelMap.cell(0 + (row + 1) * 13).tile = 5; // from above, right
        if (row + 2 < 10) {
            levelMap.cell(12 + (row + 1) * 13).tile = 3; // from the left, down
            levelMap.cell(12 + (row + 2) * 13).tile = 4; // from above, left
        }
    }
}

// A level whose transmission has been running for PREFILL_FRAMES frames at
// the highest speed.
void startTransmission(Game& game) {
    game.startLevel();
    layOutSnake(game.levelMap);
    game.housesLeftDisplay->set(storedCount(1)); // one house, never reached
    game.countdownClock.expired = true;
    game.tray->setSignalSpeed(6);
    for (int i = 0; i < PREFILL_FRAMES; ++i) {
        game.update();
        game.render();
    }
}

std::unique_ptr<Game> makeGame(bool& newGameRequested) {
    headless::soundDeviceAvailable = false;
    headless::eventSink = [](const std::string&) {};
    auto game = std::make_unique<Game>(newGameRequested);
    game->onTitle = false;
    game->holding = false;
    game->holdCounter = 0;
    return game;
}

void gameFrame(benchmark::State& state) {
    bool newGameRequested = false;
    std::unique_ptr<Game> game = makeGame(newGameRequested);
    int frame = TIMED_FRAMES;
    for (auto _ : state) {
        if (frame == TIMED_FRAMES) {
            state.PauseTiming();
            startTransmission(*game);
            frame = 0;
            state.ResumeTiming();
        }
        game->update();
        game->render();
        ++frame;
    }
    if (game->gameOver || game->pulseList.count < PREFILL_FRAMES / 3) {
        state.SkipWithError("the transmission did not run as laid out");
    }
    state.counters["pulses"] = game->pulseList.count;
}
BENCHMARK(gameFrame);

void backBufferMemcpy(benchmark::State& state) {
    std::vector<uint8_t> from(SCREEN_WIDTH * SCREEN_HEIGHT, 7);
    std::vector<uint8_t> to(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(backBufferMemcpy);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("game frame / back-buffer memcpy", "gameFrame", "backBufferMemcpy");
    benchmark::Shutdown();
    return 0;
}
