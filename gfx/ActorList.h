// An ObjectList of Actors with the per-frame passes. Only drawAll purges:
// a marked actor is still moved and updated until the list is next drawn
// or cleared.
#pragma once

#include "engine/ObjectList.h"

class ActorList : public ObjectList {
public:
    ~ActorList() override = default;

    // Purges, then draws front to back: the newest actor first, so older
    // ones paint over it.
    void drawAll();
    void moveAll();
    void updateAll();
};
