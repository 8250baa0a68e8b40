/*
 * Chooses the television's picture anew on each draw, so its timing counts draws; move and update
 * do nothing.
 */
#include "game/TvScreen.h"

#include "game/ImageSets.h"
#include "game/PlayFieldGeometry.h"
#include "game/PlayContext.h"
#include "gfx/NumberDisplay.h"

TvScreen::TvScreen(PlayContext& context) : Actor(&tvImages), play(context) {
    setPosition(TV_X, TV_Y, 0);
}

TvScreen::~TvScreen() = default;

// Clearing removalMark matters because ActorList::drawAll drops a marked item instead of drawing
// it.
void TvScreen::reset() {
    idleFrame = 0;
    transmitting = false;
    houseReached = false;
    removalMark = false;
    pictureCountdown = 0;
}

void TvScreen::move() {}
void TvScreen::update() {}

void TvScreen::draw() {
    idleFrame += 1;
    if (idleFrame == 5) {
        idleFrame = 0;
    }
    if (!transmitting) {
        visible = false;
        Actor::draw();
        return;
    }
    visible = true;
    if (houseReached) {
        // This draw already lowers 11 to 10. The following ones show frame 6, frame 7, frame 8
        // five times, 6, then 5 twice, since a countdown of 1 selects nothing.
        pictureCountdown = 11;
        houseReached = false;
    } else if (pictureCountdown == 0) {
        selectFrame(idleFrame);
    } else if (pictureCountdown == 10) {
        selectFrame(6);
    } else if (pictureCountdown == 9) {
        selectFrame(7);
    } else if (pictureCountdown >= 4 && pictureCountdown <= 8) {
        selectFrame(8);
    } else if (pictureCountdown == 3) {
        selectFrame(6);
    } else if (pictureCountdown == 2) {
        selectFrame(5);
    }
    // After the last house the clear picture stays.
    bool allLit = play.housesLeftDisplay->countOf() == 0;
    // With all houses lit the countdown rests at 5, inside the range that selects frame 8.
    if (pictureCountdown > 0 && !(allLit && pictureCountdown <= 5)) {
        pictureCountdown -= 1;
    }
    Actor::draw();
}
