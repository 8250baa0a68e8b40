// A doubly linked list of ListItems with an iteration cursor. Objects are
// never unlinked while a pass walks the list: they are marked, and the next
// purge drops them. Several lists may hold one object; the reference count
// decides which purge deletes it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/ListItem.h"

class ObjectList {
public:
    struct Node {
        Node* previous;
        Node* next;
        ListItem* object;
        // From a pool: see engine/SlotPool.h.
        static void* operator new(size_t size);
        static void operator delete(void* memory, size_t size);
    };

    ObjectList() = default;
    virtual ~ObjectList();
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Puts the object at index position (0 to count); a position beyond
    // count does nothing. Leaves the cursor on the new entry.
    void insert(ListItem* object, int32_t position);
    // At the front: a list holds its objects newest first.
    void add(ListItem* object);
    void begin() { cursor = head; }
    // The cursor's object, moving the cursor on; null past the end. Inline:
    // every per-frame pass of a list steps with it.
    ListItem* next() {
        if (!cursor) return nullptr;
        ListItem* object = cursor->object;
        cursor = cursor->next;
        return object;
    }
    // Unlinks the entry and returns its object (its count untouched); null
    // for an index outside the list.
    ListItem* removeAt(int32_t index);
    // Drops every marked object; deletes those this list held last.
    void purge();
    // Drops one entry as purge does; the walk that calls it has already
    // stepped past the entry.
    void drop(Node* node);
    void markAll();
    void clear();

    Node* cursor = nullptr;
    Node* head = nullptr;
    Node* tail = nullptr;
    int32_t count = 0;

private:
    ListItem* unlink(Node* node);
};
