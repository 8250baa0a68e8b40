// The television under the mast: noise while the signal is sent, a picture
// that clears up whenever a house is reached.
#pragma once
#include <cstdint>

#include "gfx/Actor.h"

class Game;

class TvScreen : public Actor {
public:
    explicit TvScreen(Game& game);
    ~TvScreen() override;
    void draw() override;
    void move() override;
    void update() override;
    void reset();

    // Raised by a pulse that lights a house.
    bool& houseReached() { return spareFlag; }

    bool transmitting = false;
    int32_t idleFrame = 0;
    int32_t pictureCountdown = 0;
    Game& game;
};
