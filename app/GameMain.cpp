// Process entry and the main loop: start-up in its fixed order, then pass
// after pass of dialogs, one frame step, the best score, F1 and at most one
// window message.
#include "app/Application.h"
#include "app/CursorResource.h"
#include "app/InformationDialog.h"
#include "app/MenuTemplate.h"
#include "app/RegistrationDialog.h"
#include "app/SettingsStore.h"
#include "app/ShellValues.h"
#include "app/SubmitPrompt.h"
#include "app/WebPages.h"
#include "app/WindowProcedure.h"
#include "engine/GuardedInt.h"
#include "game/Game.h"
#include "gfx/NumberDisplay.h"
#include "gfx/Screen.h"
#include "online/ScoreSubmission.h"
#include "platform/Entry.h"
#include "platform/Keyboard.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "resources/ResourceIds.h"

namespace {

constexpr const char* WINDOW_TITLE = "Solvind Didavav ED";

// The English menu names the platform's web server, whichever it is.
void nameVisitItem(std::vector<platform::MenuItem>& items) {
    // Items are taken by reference because the text is changed in place, at every popup level.
    for (platform::MenuItem& item : items) {
        if (item.popup) nameVisitItem(item.items);
        else if (item.id == COMMAND_PLATFORM_HOME && item.text.rfind("Visit", 0) == 0) item.text = "Visit " + platformHost();
    }
}

// Keeps the play time and tamper flag beside the best score, because a new game replaces the Game
// they were read from.
void captureBestScore(const Game& game) {
    bestScorePlayTime = game.playTime;
    bestScoreTamper = tamperFlag;
}

void runRequestedDialogs(Application& application) {
    // Asks once for each new best. After a prompt at 120, a game ending at 90 leaves bestScore at
    // 120, which is not above lastPromptedBest, so no prompt follows.
    if (application.gameFinished && bestScore.countOf() > lastPromptedBest) {
        lastPromptedBest = bestScore.countOf();
        captureBestScore(*application.game);
        application.submitPromptRequested = true;
    }
    if (application.submitPromptRequested) {
        runSubmitPrompt();
        // Cleared only after the dialog returns, so the same request raised while it runs is
        // dropped. A registration or information request raised meanwhile is still met in this
        // pass, as those flags are tested below.
        application.submitPromptRequested = false;
    }
    if (application.registrationRequested) {
        runRegistrationDialog();
        application.registrationRequested = false;
    }
    if (application.informationRequested) {
        runInformationDialog();
        application.informationRequested = false;
    }
}

int runMainLoop() {
    for (;;) {
        // Read anew in each pass: once quit() has set it to null, the loop only takes messages
        // until the one that ends it arrives.
        if (Application* application = theApplication) {
            runRequestedDialogs(*application);

            platform::invalidateWindow();
            platform::updateWindow();
            application->step();
            platform::validateWindow();

            // Both sides are in the stored form, so the value passes from get() to set() without
            // conversion. An equal score changes nothing and keeps the earlier play time.
            if (application->game->scoreDisplay->get() > bestScore.get()) {
                bestScore.set(application->game->scoreDisplay->get());
                captureBestScore(*application->game);
            }
            // Polled whichever window has the focus, as the key state is.
            if (platform::asyncKeyState(platform::VKEY_F1) != 0) application->newGameRequested = true;
        }
        if (platform::peekMessage()) {
            platform::Message message;
            int result = platform::getMessage(message);
            // Any result but 1 ends the loop, and wParam becomes the return value of gameMain().
            if (result != 1) return static_cast<int>(message.wParam);
            platform::dispatchMessage(message);
        }
    }
}

} // namespace

int platform::gameMain() {
    platform::raiseProcessPriority();

    platform::WindowDescription window;
    window.title = WINDOW_TITLE;
    // The results of both resource loaders are ignored: a missing menu or cursor leaves that field
    // empty and start-up goes on.
    loadMenuResource(MENU_ID, window.menu);
    nameVisitItem(window.menu);
    loadCursorResource(CURSOR_ID, window.cursor);
    window.procedure = windowProcedure;
    if (!platform::createMainWindow(window)) return 1;

    // Must exist before the first-start request below can be raised on it; quit() deletes it.
    theApplication = new Application();

    settingsStore.open();
    storedPlayTime = settingsStore.read("time");
    // A key that could not be opened also reads 0, so the rules then appear at every start.
    if (settingsStore.read("hasDisplayedInstructions") == 0) {
        // informationPage is still 0: the rules in Swedish.
        theApplication->informationRequested = true;
        settingsStore.write("hasDisplayedInstructions", 1);
    }

    paletteRealizeRequested = true;
    bestScore.set(storedCount(0));
    prepareSubmissionRecord(submissionRecord);
    lastPromptedBest = 0;
    bestScorePlayTime = 0;
    bestScoreTamper = false;

    platform::updateWindow();
    return runMainLoop();
}
