// The television under the mast: noise while the signal is sent, a picture
// that clears up whenever a house is reached.
#pragma once
#include <cstdint>

#include "gfx/Actor.h"

struct PlayContext;

class TvScreen : public Actor {
public:
    explicit TvScreen(PlayContext& play);
    ~TvScreen() override;
    void draw() override;
    void move() override;
    void update() override;
    void reset();

    bool transmitting = false;
    // Raised by a pulse that lights a house.
    bool houseReached = false;
    int32_t idleFrame = 0;
    int32_t pictureCountdown = 0;
    PlayContext& play;
};
