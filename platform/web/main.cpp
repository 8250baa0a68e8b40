// The browser program: the page is set up by the game's own start-up (the
// window), the game runs, and when it has quit the page says so.
#include <emscripten.h>

#include <string>

#include "platform/Entry.h"
#include "platform/common/RunRecorder.h"

namespace {

// clang-format off
EM_JS(void, web_ended, (int code), {
    didavavWeb.ended(code);
});
// clang-format on

} // namespace

// The game's state as the scripted runs report it, for a look from the
// page's console or a test: didavav.state().
extern "C" EMSCRIPTEN_KEEPALIVE const char* didavav_state() {
    // A look from outside the game is no part of its run.
    platform::RunRecorder::Unrecorded unrecorded;
    static std::string report;
    report = platform::gameStateReport(0);
    return report.c_str();
}

int main() {
    // The page records every run, so a score sent from it carries the
    // record that proves it.
    platform::RunRecorder& recorder = platform::runRecorder();
    recorder.outcomeSource = platform::gameOutcome;
    recorder.startRecording();
    int exitCode = platform::gameMain();
    web_ended(exitCode);
    return exitCode;
}
