/*
 * Links objects into lists and counts, in each object, the entries that hold it. insert raises the
 * count, and purge and clear lower it through drop, which deletes the object with its last entry.
 * Every insertion and unlinking also moves the list's single cursor, so a pass that steps with
 * next must call begin again afterwards.
 */
#include "engine/ObjectList.h"

#include "engine/SlotPool.h"

namespace {

// One pool serves the nodes of every list. It is initialised at compile time, so lists created
// during static start-up can already use it.
SlotPool<sizeof(ObjectList::Node)> nodePool;

} // namespace

void* ObjectList::Node::operator new(size_t size) { return nodePool.take(size); }

void ObjectList::Node::operator delete(void* memory, size_t size) { nodePool.give(memory, size); }

ObjectList::~ObjectList() { clear(); }

void ObjectList::insert(ListItem* object, int32_t position) {
    if (position < 0 || position > count) return;
    Node* node = new Node{nullptr, nullptr, object};
    object->referenceCount++;
    if (position == 0) {
        node->next = head;
        if (head) head->previous = node;
        head = node;
        if (!tail) tail = node;
    } else {
        Node* before = head;
        // Stops at the entry before the wanted place: for position 2 it takes one step from the
        // head, to index 1.
        for (int32_t i = 1; i < position; i++) before = before->next;
        node->previous = before;
        node->next = before->next;
        if (before->next) before->next->previous = node;
        else tail = node;
        before->next = node;
    }
    count++;
    cursor = node;
}

void ObjectList::add(ListItem* object) { insert(object, 0); }

// The returned object's count still includes the removed entry, so the caller takes over that
// reference.
ListItem* ObjectList::removeAt(int32_t index) {
    if (index < 0 || index >= count) return nullptr;
    Node* node = head;
    for (int32_t i = 0; i < index; i++) node = node->next;
    return unlink(node);
}

// Leaves the cursor on the entry that followed the removed one, or on the
// new last entry when the last one went.
ListItem* ObjectList::unlink(Node* node) {
    if (node->previous) node->previous->next = node->next;
    else head = node->next;
    if (node->next) node->next->previous = node->previous;
    else tail = node->previous;
    cursor = node->next ? node->next : tail;
    count--;
    ListItem* object = node->object;
    delete node;
    return object;
}

void ObjectList::purge() {
    // One forward walk examines every entry once, as an index walk that
    // stays put after each removal would.
    Node* node = head;
    while (node) {
        // Read before drop, which frees the node.
        Node* following = node->next;
        if (node->object->removalMark) drop(node);
        node = following;
    }
}

void ObjectList::drop(Node* node) {
    ListItem* object = unlink(node);
    // The count still includes the entry just unlinked, so 1 means no other entry holds the
    // object.
    if (object->referenceCount == 1) delete object;
    else object->referenceCount--;
}

void ObjectList::markAll() {
    for (Node* node = head; node; node = node->next) node->object->removalMark = true;
}

// The marks sit on the objects, not the entries, so other lists sharing them drop them too at
// their next purge.
void ObjectList::clear() {
    markAll();
    purge();
}
