#include "game/MastTop.h"

MastTop::MastTop(Image* blank, Screen* target) : Actor(blank, target) {
    setPosition(381, 55, 0);
}

MastTop::~MastTop() = default;

void MastTop::move() {}
void MastTop::update() {}
