// Replaying a record of ten minutes of play (15000 passes of the main loop
// on the virtual clock, games started, played and lost again and again)
// against playing the same ten minutes from scripted input, in the same
// run. Prints how long the replay of ten minutes takes, and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/Entry.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "platform/common/RecordFile.h"
#include "platform/common/RunRecorder.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessSettings.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/bench/RatioReporter.h"

namespace {

constexpr int PASSES = 15000; // 40 ms each: ten minutes
constexpr double GAME_SECONDS = PASSES * 0.040;

void resetBackend() {
    headless::resetWindow();
    headless::resetSettings();
    headless::eventSink = [](const std::string&) {};
}

void click(int x, int y) {
    intptr_t at = platform::makePositionParam(x, y);
    headless::postMessage({platform::MSG_MOUSEMOVE, 0, at});
    headless::postMessage({platform::MSG_LBUTTONDOWN, platform::KEYFLAG_LBUTTON, at});
    headless::postMessage({platform::MSG_LBUTTONUP, 0, at});
}

// A player who leaves the title, sends the signal at once, and starts a
// new game with F1 every twenty seconds.
void play() {
    int pass = 0;
    headless::passEnded = [&pass] {
        int inGame = pass % 500;
        if (inGame == 60) click(200, 150);
        if (inGame == 80) click(381, 55);
        headless::setKeyDown(platform::VKEY_F1, inGame == 499);
        if (++pass == PASSES) headless::destroyWindow();
    };
    platform::gameMain();
    headless::passEnded = nullptr;
}

platform::RecordFile tenMinutes() {
    platform::RunRecorder& recorder = platform::runRecorder();
    recorder.outcomeSource = platform::gameOutcome;
    resetBackend();
    recorder.restartRecording();
    play();
    return recorder.wholeRun();
}

void BM_PlayTenMinutes(benchmark::State& state) {
    platform::RunRecorder& recorder = platform::runRecorder();
    for (auto _ : state) {
        resetBackend();
        recorder.restartRecording();
        play();
    }
    state.counters["game_seconds"] = GAME_SECONDS;
}
BENCHMARK(BM_PlayTenMinutes)->Unit(benchmark::kMillisecond);

void BM_ReplayTenMinutes(benchmark::State& state) {
    static const platform::RecordFile record = tenMinutes();
    platform::RunRecorder& recorder = platform::runRecorder();
    bool matched = true;
    for (auto _ : state) {
        resetBackend();
        recorder.startReplay(record);
        headless::passEnded = [] {};
        platform::gameMain();
        headless::passEnded = nullptr;
        matched = matched && recorder.matches();
    }
    if (!matched) state.SkipWithError("the replay did not match its record");
    state.counters["game_seconds"] = GAME_SECONDS;
    state.counters["record_bytes"] = static_cast<double>(record.encode().size());
}
BENCHMARK(BM_ReplayTenMinutes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double replay = reporter.time("BM_ReplayTenMinutes");
    // Both benchmarks report in milliseconds.
    if (replay > 0) std::printf("replay of ten minutes of play: %.0f ms (goal: under 1000 ms)\n", replay);
    reporter.printRatio("replay / play from input", "BM_ReplayTenMinutes", "BM_PlayTenMinutes");
    benchmark::Shutdown();
    return 0;
}
