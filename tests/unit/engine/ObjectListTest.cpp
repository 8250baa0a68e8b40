/*
 * Exercises the doubly linked list that shares its objects by reference count. Adding raises an
 * object's count, and purge and clear lower it and delete the object once no list holds it,
 * whereas removeAt merely unlinks. removalMark belongs to the object and not to the list, so one
 * mark takes effect in every list that is purged. Tracked objects write their id to a vector when
 * they are deleted, which makes the moment and the order of deletion visible; that vector is
 * declared first so that it outlives them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ObjectList.h"

namespace {

// Notes its own deletion, so a test sees which purge deleted it.
struct Tracked : ListItem {
    explicit Tracked(int number, std::vector<int>* deletedIds) : id(number), deleted(deletedIds) {}
    ~Tracked() override { deleted->push_back(id); }
    int id;
    std::vector<int>* deleted;
};

// Lists the ids from head to tail, and on the way verifies the previous links and the count. The
// walk from the tail inserts at the front, so both vectors have the same order if the links agree.
std::vector<int> idsFromFront(ObjectList& list) {
    std::vector<int> ids;
    list.begin();
    while (ListItem* item = list.next()) ids.push_back(static_cast<Tracked*>(item)->id);
    // The links must agree both ways.
    std::vector<int> backwards;
    for (ObjectList::Node* n = list.tail; n; n = n->previous) backwards.insert(backwards.begin(), static_cast<Tracked*>(n->object)->id);
    EXPECT_EQ(ids, backwards);
    EXPECT_EQ(static_cast<int>(ids.size()), list.count);
    return ids;
}

// Gives -1 when the cursor is null, which no test uses as an id.
int cursorId(const ObjectList& list) { return list.cursor ? static_cast<Tracked*>(list.cursor->object)->id : -1; }

} // namespace

TEST(ObjectListTest, InsertPlacesAtIndexAndIgnoresPositionsBeyondCount) {
    std::vector<int> deleted;
    ObjectList list;
    // These live on the stack, while a list deletes what it is the last to hold. The list
    // therefore has to be emptied with removeAt before it is destroyed.
    Tracked a(1, &deleted), b(2, &deleted), c(3, &deleted), d(4, &deleted), e(5, &deleted);
    list.add(&a);       // 1
    list.add(&b);       // 2 1
    list.insert(&c, 2); // 2 1 3: position count appends
    EXPECT_EQ(list.tail->object, &c);
    EXPECT_EQ(cursorId(list), 3);
    list.insert(&d, 1); // 2 4 1 3
    EXPECT_EQ(cursorId(list), 4);
    list.insert(&e, 5); // count + 1: nothing at all
    list.insert(&e, -1);
    // An insert that is ignored must not count as a holder either, or the object would never be
    // deleted.
    EXPECT_EQ(e.referenceCount, 0);
    EXPECT_EQ(idsFromFront(list), (std::vector<int>{2, 4, 1, 3}));
    EXPECT_EQ(a.referenceCount, 1);
    while (list.count) list.removeAt(0);
}

TEST(ObjectListTest, RemoveAtMovesTheCursorToTheFollowerOrTheNewLast) {
    std::vector<int> deleted;
    Tracked a(1, &deleted), b(2, &deleted), c(3, &deleted);
    ObjectList list;
    list.add(&c);
    list.add(&b);
    list.add(&a); // 1 2 3

    EXPECT_EQ(list.removeAt(3), nullptr);
    EXPECT_EQ(list.removeAt(-1), nullptr);
    // Removing 1 from 1 2 3 puts the cursor on its follower 2. Removing 3 from 2 3 leaves no
    // follower, so the cursor falls back to 2.
    EXPECT_EQ(list.removeAt(0), &a);
    EXPECT_EQ(cursorId(list), 2);
    EXPECT_EQ(list.removeAt(1), &c); // the last: the cursor goes to the new last
    EXPECT_EQ(cursorId(list), 2);
    EXPECT_EQ(c.referenceCount, 1); // removeAt leaves the counts to its caller
    EXPECT_EQ(list.removeAt(0), &b);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(list.cursor, nullptr);
    EXPECT_EQ(list.removeAt(0), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_TRUE(deleted.empty());
}

TEST(ObjectListTest, PurgeDropsMarkedObjectsAndDeletesThoseHeldLast) {
    std::vector<int> deleted;
    auto* shared = new Tracked(1, &deleted);
    auto* own = new Tracked(2, &deleted);
    auto* kept = new Tracked(3, &deleted);
    {
        ObjectList first, second;
        first.add(kept);
        first.add(shared);
        first.add(own);
        second.add(shared);
        EXPECT_EQ(shared->referenceCount, 2);

        shared->removalMark = true;
        own->removalMark = true;
        // Both marked objects leave this list, but only own drops from 1 to 0 and is deleted.
        // shared drops from 2 to 1 and keeps its mark, so that the purge of the second list finds
        // it.
        first.purge();
        EXPECT_EQ(idsFromFront(first), (std::vector<int>{3}));
        EXPECT_EQ(deleted, (std::vector<int>{2}));
        EXPECT_EQ(shared->referenceCount, 1);
        EXPECT_TRUE(shared->removalMark);

        second.purge();
        EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
        EXPECT_EQ(second.count, 0);
        // `first` still holds `kept`; its destructor deletes it.
    }
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 3}));
}

TEST(ObjectListTest, AdjacentMarkedEntriesAreAllExamined) {
    std::vector<int> deleted;
    ObjectList list;
    for (int id = 1; id <= 5; id++) {
        auto* item = new Tracked(id, &deleted);
        // Adding puts each item in front, so the list reads 5 4 3 2 1 and purge deletes in that
        // order. 5 and 4 are neighbours, as are 2 and 1: a walk that stepped on once too often
        // after a removal would skip 4 or 1.
        item->removalMark = id != 3;
        list.add(item);
    }
    list.purge();
    EXPECT_EQ(idsFromFront(list), (std::vector<int>{3}));
    EXPECT_EQ(deleted, (std::vector<int>{5, 4, 2, 1}));
}

TEST(ObjectListTest, ClearLeavesSharedObjectsMarkedAndReinsertedOnesDropAgain) {
    std::vector<int> deleted;
    auto* keeper = new Tracked(1, &deleted);
    auto* alone = new Tracked(2, &deleted);
    ObjectList keepAlive, scenery;
    keepAlive.add(keeper);
    scenery.add(keeper);
    scenery.add(alone);

    // clear marks what it drops. alone had one holder and is deleted, keeper falls from 2 to 1 and
    // stays alive with the mark set.
    scenery.clear();
    EXPECT_EQ(deleted, (std::vector<int>{2}));
    EXPECT_EQ(scenery.count, 0);
    EXPECT_EQ(scenery.head, nullptr);
    EXPECT_EQ(scenery.cursor, nullptr);
    EXPECT_EQ(keeper->referenceCount, 1);
    EXPECT_TRUE(keeper->removalMark);

    // Back in without its mark reset: dropped again by the next purge, but
    // the keep-alive list still holds it.
    scenery.add(keeper);
    scenery.purge();
    EXPECT_EQ(scenery.count, 0);
    EXPECT_EQ(keeper->referenceCount, 1);

    // Only with the mark reset does the object survive a purge of the list it was put back into.
    keeper->removalMark = false;
    scenery.add(keeper);
    scenery.purge();
    EXPECT_EQ(scenery.count, 1);
    EXPECT_EQ(deleted, (std::vector<int>{2}));
}
