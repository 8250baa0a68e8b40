// The blinking colon between the clock's minutes and seconds.
#pragma once
#include "gfx/Actor.h"

class ClockColon : public Actor {
public:
    ClockColon();
    ~ClockColon() override;
    void move() override;
    void update() override;
};
