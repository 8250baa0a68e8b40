// The page's clock. Waits give the processor back to the browser, which
// meanwhile draws the last frame and queues the player's input; a
// background tab may wake late, and the game then catches up as on a slow
// machine.
#include <emscripten.h>

#include "platform/Time.h"
#include "platform/common/RunRecorder.h"
#include "platform/web/WebPage.h"

namespace {

// clang-format off
EM_JS(double, web_start_time, (), {
    return didavavWeb.startTime === null ? -1 : didavavWeb.startTime;
});

EM_JS(double, web_date_now, (), { return Date.now(); });

EM_ASYNC_JS(void, web_sleep, (int ms), {
    await didavavWeb.sleep(ms);
});
// clang-format on

// With a start time given in the page's address the counter reads exactly
// that until the game first waits, as the scripted runs' clock does, so a
// test can ask for the very game a script plays.
bool fixedStart = false;
bool started = false;
uint32_t startValue = 0;
double startedAt = 0;

void readStartTime() {
    static bool read = false;
    if (read) return;
    read = true;
    double value = web_start_time();
    if (value >= 0) {
        fixedStart = true;
        startValue = static_cast<uint32_t>(value);
    }
}

} // namespace

namespace web {

uint32_t clockMs() {
    readStartTime();
    if (fixedStart) return started ? startValue + static_cast<uint32_t>(emscripten_get_now() - startedAt) : startValue;
    // The low 32 bits of the page's monotonic clock wrap like the counter
    // the game was built for; every reader takes differences.
    return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
}

} // namespace web

namespace platform {

uint32_t timeMs() { return static_cast<uint32_t>(runRecorder().value(DoorTag::TIME, web::clockMs())); }

void sleepMs(uint32_t milliseconds) {
    readStartTime();
    if (fixedStart && !started) {
        started = true;
        startedAt = emscripten_get_now();
    }
    web_sleep(static_cast<int>(milliseconds));
    web::noteYield();
}

int64_t calendarSeconds() { return runRecorder().value(DoorTag::CALENDAR, static_cast<int64_t>(web_date_now() / 1000.0)); }

void updateDone() {}

} // namespace platform
