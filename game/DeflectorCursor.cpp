/*
 * Turns the polled mouse state into the player's actions. An update first pays off a running
 * pause, then handles a click on the tray or mast top, then works on the map cell under the
 * pointer while the button is held. heldKind links these steps: the tray fills it, and placing
 * writes it into a cell and empties it. The Game calls move before update, so the hand is already
 * at the new mouse position.
 */
#include "game/DeflectorCursor.h"

#include "engine/MouseState.h"
#include "game/CountdownClock.h"
#include "game/DeflectorTray.h"
#include "game/ImageSets.h"
#include "game/PlayContext.h"
#include "game/LevelMap.h"
#include "game/MastTop.h"
#include "platform/Window.h"
#include "sound/SoundEffect.h"

namespace {
constexpr int32_t CARRIED_PICTURE = 4; // carried kind k is picture k + 4
constexpr int32_t PLACE_PAUSE = 15;
constexpr int32_t TREE_PAUSE = 50;
constexpr int32_t REMOVE_PAUSE = 100;
constexpr int32_t FAST_SIGNAL = 6;
} // namespace

DeflectorCursor::DeflectorCursor(PlayContext& context) : Actor(&deflectorImages), play(context) {
    reset();
}

DeflectorCursor::~DeflectorCursor() = default;

void DeflectorCursor::reset() {
    heldKind = -1;
    busy = false;
    pauseFrames = 0;
    visible = false;
}

void DeflectorCursor::startBusy(int32_t frames) {
    busy = true;
    pauseFrames = frames;
    visible = false;
}

// Unlike startBusy this leaves busy alone, so the tray goes on showing its offer.
void DeflectorCursor::shortPause() {
    pauseFrames = PLACE_PAUSE;
    visible = false;
}

void DeflectorCursor::move() {
    setPosition(mouseState.x, mouseState.y, 0);
}

void DeflectorCursor::update() {
    // Every action costs time: while it is paid for, the hand does nothing
    // and clicks are lost.
    if (pauseFrames > 0) {
        pauseFrames -= 1;
        return;
    }
    // Reached only once the pause has run down: after startBusy(50), 50 updates return early and
    // the 51st clears the flag and acts.
    busy = false;

    if (heldKind == -1) {
        visible = false;
        if (mouseState.primaryEvent != 0) {
            if (isInside(*play.tray)) {
                heldKind = play.tray->takeOffer();
            }
            if (isInside(*play.mastTop)) {
                if (play.clock->expired) {
                    play.tray->setSignalSpeed(FAST_SIGNAL);
                } else {
                    // The first click ends the countdown early; one made while the signal already
                    // runs speeds it up instead.
                    play.clock->expired = true;
                }
            }
        }
    }
    if (heldKind != -1) {
        visible = true;
        selectFrame(heldKind + CARRIED_PICTURE);
    }

    int32_t index = play.map->cellAt(mouseState.x, mouseState.y);
    if (mouseState.primaryHeld != 0 && index != -1) {
        MapCell& target = play.map->cell(index);
        int32_t tile = target.tile;
        TileKind kind = play.map->kindOf(tile);
        bool changeable = kind == TileKind::DEFLECTOR || tile == TILE_GRASS || tile == TILE_TREE;
        if (!target.visited && changeable) {
            if (kind == TileKind::DEFLECTOR) {
                startBusy(REMOVE_PAUSE);
                play.removeSound->play();
                // An empty hand leaves grass, a full one swaps in its deflector: kind 3 becomes
                // tile 5. Both cost the long pause.
                target.tile = heldKind == -1 ? TILE_GRASS : heldKind + TILE_FIRST_DEFLECTOR;
                heldKind = -1;
            } else if (heldKind != -1) {
                play.placeSound->play();
                shortPause();
                target.tile = heldKind + TILE_FIRST_DEFLECTOR;
                heldKind = -1;
                // tile still holds what stood here before the write above; a tree replaces the
                // pause of 15 with 50.
                if (tile == TILE_TREE) {
                    startBusy(TREE_PAUSE);
                }
            }
        }
    }

    if (!platform::hasKeyboardFocus()) {
        visible = false;
    }
}
