/*
 * Adds blinking and velocity to a Sprite; a hidden blink frame simply skips Sprite::draw.
 */
#include "gfx/Actor.h"

Actor::Actor(ImageSet* pictures) : Sprite(pictures) { initActor(); }

Actor::Actor(Image* picture, Screen* target) : Sprite(picture, target) { initActor(); }

void Actor::initActor() {
    velocity = Vector3{0, 0, 0};
    setBlinkPeriod(1);
    setBlinking(false);
}

void Actor::draw() {
    if (blinking) {
        blinkCounter++;
        // The counter advances before the test, so with periods of 1 and a counter of 0 the first
        // blinking draw is hidden and the next shown.
        if (blinkCounter >= blinkShownFrames + blinkHiddenFrames) blinkCounter = 0;
        if (blinkCounter >= blinkShownFrames) return;
    }
    Sprite::draw();
}

void Actor::move() { moveBy(velocity); }

void Actor::setBlinking(bool on) { blinking = on; }

void Actor::setBlinkFrames(int32_t shown, int32_t hidden) {
    blinkShownFrames = shown;
    blinkHiddenFrames = hidden;
}

void Actor::setBlinkPeriod(int32_t n) {
    setBlinkFrames(n, n);
    blinkCounter = 0;
}
