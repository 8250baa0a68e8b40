/*
 * The constructor does all the work, choosing picture, place and blinking; move and update are
 * empty, so neither shifts the colon.
 */
#include "game/ClockColon.h"

#include "game/ImageSets.h"
#include "game/PlayFieldGeometry.h"

namespace {
constexpr int32_t COLON_PICTURE = 10;
}

ClockColon::ClockColon() : Actor(&digitImages) {
    selectFrame(COLON_PICTURE);
    setPosition(CLOCK_COLON_X, CLOCK_COLON_Y, 0);
    setBlinkPeriod(10);
    setBlinking(true);
}

ClockColon::~ClockColon() = default;

void ClockColon::move() {}
void ClockColon::update() {}
