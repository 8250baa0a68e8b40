/*
 * Fixes the mast top's position once; its move and update do nothing.
 */
#include "game/MastTop.h"

#include "game/PlayFieldGeometry.h"
MastTop::MastTop(Image* blank, Screen* target) : Actor(blank, target) {
    setPosition(MAST_TOP_X, MAST_TOP_Y, 0);
}

MastTop::~MastTop() = default;

void MastTop::move() {}
void MastTop::update() {}
