/*
 * Reads the program's state from theApplication down to its game and writes it through one
 * JsonWriter in a fixed order: shell values, mouse, game parts, map. The top-level keys stay the
 * same without a game: absent parts become null, and the pulse and map lists become empty. Stored
 * counters pass through countOf, which reads the value field directly, because GuardedInt::get
 * could raise tamperFlag and so change what is being reported. gameOutcome hands out a few of the
 * same numbers as a plain struct, and refuses when there is no game.
 */
#include "app/StateReport.h"

#include "app/Application.h"
#include "app/ShellValues.h"
#include "engine/GuardedInt.h"
#include "engine/MouseState.h"
#include "game/CountdownClock.h"
#include "game/DeflectorCursor.h"
#include "game/DeflectorTray.h"
#include "game/Game.h"
#include "game/ImageSets.h"
#include "game/LevelMap.h"
#include "game/SignalPulse.h"
#include "game/TvScreen.h"
#include "gfx/ActorList.h"
#include "gfx/ImageSet.h"
#include "gfx/NumberDisplay.h"
#include "platform/Entry.h"
#include "platform/JsonWriter.h"
#include "platform/Time.h"

namespace {

using Json = platform::JsonWriter;

// The number a counter stands for, read without the tamper check.
int32_t countOf(const GuardedInt* counter) { return counter ? counter->value - 1 : 0; }
// What a display shows: negative numbers appear as 0.
int32_t shown(const GuardedInt* display) { return countOf(display) < 0 ? 0 : countOf(display); }

// Compares addresses, not picture contents, so only an image that belongs to this very set is
// found. An image from elsewhere gives -1.
int32_t pictureIndex(const ImageSet& set, const Image* image) {
    for (int32_t i = 0; i < set.count; ++i)
        if (set.images[i] == image) return i;
    return -1;
}

// Adds six members to the object the caller has already opened: game, clock, tray, cursor, tv and
// pulses. The branch of stateReport that runs without a game writes the same names, so a member
// added here needs its counterpart there.
void describeGame(Json& json, Game& game) {
    json.open("game", '{')
        .boolean("onTitle", game.onTitle)
        .boolean("onLevelScreen", game.onLevelScreen)
        .boolean("levelComplete", game.levelComplete)
        .boolean("gameOver", game.gameOver)
        .boolean("holding", game.holding)
        .number("holdCounter", game.holdCounter)
        .number("level", countOf(game.levelCounter.get()))
        .number("lives", countOf(game.livesCounter.get()))
        .number("score", countOf(game.scoreDisplay.get()))
        .number("housesLeft", countOf(game.housesLeftDisplay.get()))
        .close('}');

    // minutes and minutesLeft differ once the time is up. With a limit of 2 minutes, the tick at
    // 120 elapsed seconds stores 2 - 1 - 2 = -1, so minutes reads 0 while minutesLeft reads -1.
    // Before the displays exist, countOf turns their null pointers into 0.
    CountdownClock& clock = game.countdownClock;
    json.open("clock", '{')
        // The clock as the player reads it: both numbers as drawn (a negative
        // number shows as 0); minutesLeft is the minutes display's own value.
        .number("minutes", shown(clock.minutesDisplay.get()))
        .number("seconds", shown(clock.secondsDisplay.get()))
        .boolean("expired", clock.expired)
        .number("minutesLeft", countOf(clock.minutesDisplay.get()))
        .close('}');

    if (DeflectorTray* tray = game.tray) {
        json.open("tray", '{')
            .number("offeredKind", tray->offeredKind)
            .real("currentSpeed", tray->currentSpeed)
            .real("requestedSpeed", tray->requestedSpeed)
            .number("emitInterval", tray->emitInterval)
            .number("emitCounter", tray->emitCounter)
            .boolean("visible", tray->visible)
            .close('}');
    } else {
        json.null("tray");
    }

    // signalStopped comes from game.play, although it is filed under the cursor, so it goes
    // unreported while there is no cursor.
    if (DeflectorCursor* cursor = game.cursor.get()) {
        json.open("cursor", '{')
            .real("x", cursor->x)
            .real("y", cursor->y)
            .number("heldKind", cursor->heldKind)
            .boolean("busy", cursor->busy)
            .number("pauseFrames", cursor->pauseFrames)
            .boolean("visible", cursor->visible)
            .boolean("signalStopped", game.play.signalStopped)
            .close('}');
    } else {
        json.null("cursor");
    }

    // picture is the position of the current image within tvImages, or -1 when the screen's image
    // is not one of them.
    if (TvScreen* tv = game.tv) {
        json.open("tv", '{')
            .boolean("visible", tv->visible)
            .boolean("transmitting", tv->transmitting)
            .number("idleFrame", tv->idleFrame)
            .number("pictureCountdown", tv->pictureCountdown)
            .number("picture", pictureIndex(tvImages, tv->image))
            .close('}');
    } else {
        json.null("tv");
    }

    // The entries follow the list's own order, front to back, so a pulse's index may shift between
    // two reports as others come and go.
    json.open("pulses", '[');
    for (ObjectList::Node* node = game.pulseList.head; node; node = node->next) {
        // The list holds plain ListItems. Anything in it that is not a SignalPulse is skipped, so
        // the array can be shorter than the list's count.
        auto* pulse = dynamic_cast<SignalPulse*>(node->object);
        if (!pulse) continue;
        json.open(nullptr, '{')
            .real("x", pulse->x)
            .real("y", pulse->y)
            .number("direction", pulse->direction)
            .number("lastCell", pulse->lastCell)
            .boolean("blinking", pulse->blinking)
            .close('}');
    }
    json.close(']');
}

// Without a game the lists are empty.
void describeMap(Json& json, const Game* game) {
    // tiles and visited are parallel arrays: both walk levelMap.cells in the same order, so index
    // i in each describes the same cell. They must keep the same walk and skip nothing.
    json.open("map", '{').open("tiles", '[');
    if (game)
        for (const auto& cell : game->levelMap.cells) json.number(nullptr, cell->tile);
    json.close(']').open("visited", '[');
    if (game)
        for (const auto& cell : game->levelMap.cells) json.number(nullptr, cell->visited ? 1 : 0);
    json.close(']').close('}');
}

} // namespace

// pass is copied into the report unchanged. The best score, the tamper flag, the information page
// and the mouse are globals, so they are reported even when there is no application; the
// application's own numbers then read 0 and its flag false.
std::string stateReport(int pass) {
    Json json;
    json.open(nullptr, '{');
    Application* application = theApplication;
    json.number("pass", pass)
        .number("time", platform::timeMs())
        .number("frameCount", application ? application->frameCount : 0)
        .number("rendered", application ? application->renderedFrames : 0)
        .boolean("gameFinished", application && application->gameFinished)
        .number("bestScore", countOf(&bestScore))
        .boolean("tamper", tamperFlag)
        .number("informationPage", informationPage);
    // primaryEvent is what the last poll left, while primaryHeld may already have been changed by
    // a later window message.
    json.open("mouse", '{')
        .number("x", mouseState.x)
        .number("y", mouseState.y)
        .number("primaryHeld", mouseState.primaryHeld)
        .number("primaryEvent", mouseState.primaryEvent)
        .close('}');
    Game* game = application ? application->game.get() : nullptr;
    if (game) {
        describeGame(json, *game);
    } else {
        // Keeps the keys describeGame would have written, so a reader can look each one up without
        // first asking whether a game exists.
        for (const char* name : {"game", "clock", "tray", "cursor", "tv"}) json.null(name);
        json.open("pulses", '[').close(']');
    }
    describeMap(json, game);
    json.close('}');
    return json.text;
}

std::string platform::gameStateReport(int pass) { return stateReport(pass); }

// Returns false and leaves out untouched when there is no application or no game. True does not
// mean the game is over: a running game also fills out, and gameFinished tells the two apart.
bool platform::gameOutcome(GameOutcome& out) {
    Application* application = theApplication;
    if (!application || !application->game) return false;
    Game& game = *application->game;
    out.bestScore = countOf(&bestScore);
    out.score = countOf(game.scoreDisplay.get());
    out.level = countOf(game.levelCounter.get());
    out.gameFinished = application->gameFinished;
    return true;
}
