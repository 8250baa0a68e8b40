/*
 * Holds a replay to its recorded clock. Watched time grows with real time multiplied by the speed,
 * and a recorded moment is due once watched time reaches it. The recorder's callback waits in
 * waitFor, whose event pump brings the keys that pause or change speed.
 */
#include "platform/desktop/ReplayPace.h"

#include <algorithm>

#include "platform/common/RunRecorder.h"
#include "platform/desktop/DesktopWindow.h"

namespace desktop {

namespace {

constexpr int MAX_SPEED = 64;

} // namespace

ReplayPace& replayPace() {
    static ReplayPace pace;
    return pace;
}

void ReplayPace::start() {
    started = true;
    lastTicks = SDL_GetTicks();
    // The callback keeps this object's address, so the object must outlive it.
    platform::runRecorder().replayedTime = [this](uint32_t ms) { waitFor(ms); };
}

void ReplayPace::advance() {
    uint32_t now = SDL_GetTicks();
    if (!paused) watchedMs += static_cast<double>(now - lastTicks) * speed;
    // This moves on even while paused, or the whole pause would be added on resuming.
    lastTicks = now;
}

uint64_t ReplayPace::targetOf(uint32_t recordedMs) {
    if (!haveOrigin) {
        haveOrigin = true;
        lastRecorded = recordedMs;
    }
    // The recorded clock wraps like the game's: only forward steps count.
    int32_t step = static_cast<int32_t>(recordedMs - lastRecorded);
    // From 0xFFFFFFF0 to 0x10 the step is 32, so a wrap still counts forward; a step back changes
    // nothing.
    if (step > 0) {
        recordedElapsed += static_cast<uint32_t>(step);
        lastRecorded = recordedMs;
    }
    return recordedElapsed;
}

bool ReplayPace::reached(uint32_t recordedMs) {
    uint64_t target = targetOf(recordedMs);
    advance();
    return watchedMs >= static_cast<double>(target);
}

void ReplayPace::waitFor(uint32_t recordedMs) {
    uint64_t target = targetOf(recordedMs);
    for (;;) {
        pumpReplayEvents();
        advance();
        if (platform::runRecorder().replayOver() || watchedMs >= static_cast<double>(target)) return;
        redrawReplay();
        // With 100 ms left at speed 4 the wait is 25 ms, cut to 15 so that keys and picture stay
        // live.
        double left = paused ? 15.0 : (static_cast<double>(target) - watchedMs) / speed;
        SDL_Delay(static_cast<uint32_t>(std::clamp(left, 1.0, 15.0)));
    }
}

bool ReplayPace::handleKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    SDL_Keycode key = event.key.keysym.sym;
    if (key != SDLK_SPACE && key != SDLK_RIGHT && key != SDLK_LEFT) return false;
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        // Time so far is settled at the old speed before the key changes it.
        advance();
        if (key == SDLK_SPACE) paused = !paused;
        else if (key == SDLK_RIGHT) speed = std::min(speed * 2, MAX_SPEED);
        else speed = std::max(speed / 2, 1);
    }
    return true;
}

} // namespace desktop
