// The heart beat of the program: owns the running Game, paces the frame
// steps at 40 ms and drops drawing, never updates, when the machine falls
// behind. Everything outside (window procedure, dialogs, the Game after its
// game over) only raises the request flags here; the main loop acts on them
// between frames.
#pragma once
#include <cstdint>
#include <memory>

class Game;

constexpr uint32_t FRAME_PERIOD_MS = 40;

class Application {
public:
    Application();
    ~Application();

    // One frame step: wait until the frame is due, carry out a requested
    // new game, update, and render only when the step began on schedule.
    void step();
    // Makes the next frame due at once, so that time spent in a dialog is
    // not made up with a burst of unrendered frames.
    void resetSchedule();

    // Tells the platform of a game that has ended, for lists of its own.
    void reportFinishedGame(const Game& finished);

    bool submitPromptRequested = false;
    bool newGameRequested = false;
    bool gameFinished = false; // game over and its hold has run out
    bool registrationRequested = false;
    bool informationRequested = false;
    std::unique_ptr<Game> game;
    uint32_t referenceTime = 0; // when frame 0 of this schedule was due
    int32_t frameCount = 0;     // frame n is due at referenceTime + n x 40 ms
    uint32_t stepStartTime = 0;
    int32_t renderedFrames = 0; // since the program started, for reports
};

// The one Application; null once quit has run.
extern Application* theApplication;

// Saves the play time, destroys the Application and asks the main loop to
// end. Does its work once.
void quit();
