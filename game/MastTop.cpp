#include "game/MastTop.h"

MastTop::MastTop(Image* blank, Screen* screen) : Actor(blank, screen) {
    setPosition(381, 55, 0);
}

MastTop::~MastTop() = default;

void MastTop::move() {}
void MastTop::update() {}
