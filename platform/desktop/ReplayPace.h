// Watching a record in the window: the replay hands the game its recorded
// times no sooner than they came when it was played (at the chosen speed),
// so the game runs at its own pace, with its sound. Space pauses and goes
// on, the right arrow doubles the speed, the left arrow halves it again.
// Closing the window ends the replay; the game then closes as it would.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace desktop {

class ReplayPace {
public:
    // Follows the recorder's times from now on.
    void start();
    bool running() const { return started; }

    // Waits, keeping the window alive, until the replay's clock reaches
    // `recordedMs` (a time of the recording's clock).
    void waitFor(uint32_t recordedMs);
    // Whether the replay's clock has reached `recordedMs`, without waiting.
    bool reached(uint32_t recordedMs);

    // Space, right and left arrow. True when the event was one of them.
    bool handleKey(const SDL_Event& event);

private:
    uint64_t targetOf(uint32_t recordedMs);
    void advance();

    bool started = false;
    bool haveOrigin = false;
    uint32_t lastRecorded = 0;
    uint64_t recordedElapsed = 0; // of the recording, since its first time
    double watchedMs = 0;         // of the replay, scaled by the speed
    uint32_t lastTicks = 0;
    int speed = 1;
    bool paused = false;
};

ReplayPace& replayPace();

} // namespace desktop
