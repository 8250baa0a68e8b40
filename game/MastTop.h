// The click area over the top of the mast. Never drawn.
#pragma once
#include "gfx/Actor.h"

class Image;

class MastTop : public Actor {
public:
    MastTop(Image* blank, Screen* screen);
    ~MastTop() override;
    void move() override;
    void update() override;
};
