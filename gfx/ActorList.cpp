#include "gfx/ActorList.h"

#include "gfx/Actor.h"

void ActorList::drawAll() {
    purge();
    begin();
    while (ListItem* item = next()) static_cast<Actor*>(item)->draw();
}

void ActorList::moveAll() {
    begin();
    while (ListItem* item = next()) static_cast<Actor*>(item)->move();
}

void ActorList::updateAll() {
    begin();
    while (ListItem* item = next()) static_cast<Actor*>(item)->update();
}
