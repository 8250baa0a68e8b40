#include "app/Application.h"

#include "app/SettingsStore.h"
#include "app/ShellValues.h"
#include "game/Game.h"
#include "engine/GuardedInt.h"
#include "gfx/NumberDisplay.h"
#include "platform/Comforts.h"
#include "platform/Time.h"
#include "platform/Window.h"

Application* theApplication = nullptr;

Application::Application() {
    game = std::make_unique<Game>(newGameRequested);
    referenceTime = stepStartTime = platform::timeMs();
    frameCount = 0;
}

Application::~Application() = default;

void Application::step() {
    stepStartTime = platform::timeMs();
    uint32_t due = static_cast<uint32_t>(frameCount) * FRAME_PERIOD_MS;
    uint32_t elapsed = stepStartTime - referenceTime;
    if (due > elapsed) platform::sleepMs(due - elapsed);

    if (newGameRequested) {
        // The old Game goes first: it gives back what the new one builds again.
        game.reset();
        game = std::make_unique<Game>(newGameRequested);
        referenceTime = stepStartTime = platform::timeMs();
        frameCount = 0;
        newGameRequested = false;
        gameFinished = false;
    }

    game->update();
    platform::updateDone();

    // Judged by the time the step began, not by the time after the sleep:
    // a step that starts on time or late only updates.
    if (static_cast<uint32_t>(frameCount) * FRAME_PERIOD_MS > stepStartTime - referenceTime) {
        game->render();
        ++renderedFrames;
    }

    if (game->gameOver && !game->holding && !gameFinished) {
        gameFinished = true;
        reportFinishedGame(*game);
    }
    ++frameCount;
}

void Application::reportFinishedGame(const Game& finished) {
    platform::FinishedGame report;
    report.score = finished.scoreDisplay->countOf();
    // The counter holds the level's houses; the first level has three.
    report.levelReached = finished.levelCounter->countOf() - FIRST_LEVEL_HOUSES + 1;
    report.playTimeMs = finished.playTime;
    platform::reportFinishedGame(report);
}

void Application::resetSchedule() {
    referenceTime = platform::timeMs() - static_cast<uint32_t>(frameCount) * FRAME_PERIOD_MS;
}

void quit() {
    if (!theApplication) return;
    // This run's play time on top of what is stored now: alone that is the
    // value read at the start plus this run, and another copy that quit
    // meanwhile keeps its share.
    settingsStore.add("time", sessionPlayTime);
    delete theApplication;
    theApplication = nullptr;
    platform::postQuitMessage(0);
}
