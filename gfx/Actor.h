// A Sprite that the per-frame passes of an ActorList drive: a velocity that
// move adds, a blink cycle that draw applies, and the behaviour of each kind
// of game object in update.
#pragma once
#include <cstdint>

#include "gfx/Sprite.h"

class Actor : public Sprite {
public:
    explicit Actor(ImageSet* imageSet);
    Actor(Image* image, Screen* screen);
    ~Actor() override = default;

    void draw() override;
    virtual void move();
    virtual void update() = 0;

    void setBlinking(bool on);
    void setBlinkFrames(int32_t shown, int32_t hidden);
    // n frames shown, n hidden, and the cycle restarted.
    void setBlinkPeriod(int32_t n);

    Vector3 velocity;
    bool blinking = false;
    int32_t blinkShownFrames = 1;
    int32_t blinkHiddenFrames = 1;
    int32_t blinkCounter = 0;

private:
    void initActor();
};
