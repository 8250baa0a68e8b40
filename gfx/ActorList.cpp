#include "gfx/ActorList.h"

#include "gfx/Actor.h"

void ActorList::drawAll() {
    // The purge and the drawing in one walk: a marked actor is never drawn,
    // so dropping each as the walk reaches it draws what a purge first would.
    Node* node = head;
    while (node) {
        Node* following = node->next;
        ListItem* item = node->object;
        if (item->removalMark) {
            drop(node);
        } else {
            static_cast<Actor*>(item)->draw();
        }
        node = following;
    }
    cursor = nullptr;
}

void ActorList::moveAll() {
    begin();
    while (ListItem* item = next()) static_cast<Actor*>(item)->move();
}

void ActorList::updateAll() {
    begin();
    while (ListItem* item = next()) static_cast<Actor*>(item)->update();
}
