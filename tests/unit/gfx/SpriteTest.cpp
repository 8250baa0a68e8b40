/*
 * Checks sprites and actor lists by drawing small one-colour pictures into screens held in memory
 * and looking at which pixels changed. A sprite's position is its centre; drawing subtracts half
 * the picture's size and truncates the result. Its picture comes either straight from an Image or
 * from an ImageSet whose selection is shared with other users. The lists count references to their
 * actors and release them, while the tests delete the plain pictures themselves.
 */
#include <gtest/gtest.h>

#include "gfx/Actor.h"
#include "gfx/ActorList.h"
#include "gfx/ImageSet.h"
#include "unit/gfx/GfxFixtures.h"

namespace {

// Left at -1 throughout when nothing was painted. Edges are inclusive, so a 25-pixel picture at
// column 0 spans 0 to 24.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1; // painted pixels, inclusive

    bool operator==(const Box&) const = default;
};

// Index 0 counts as unpainted, so pictures need another colour. Rows are scanned downwards: the
// first hit fixes the top and the latest one the bottom, while left and right are compared at
// every hit.
Box paintedBox(const MemoryScreen& target) {
    Box box;
    for (int y = 0; y < target.screen.height; y++)
        for (int x = 0; x < target.screen.width; x++) {
            if (!target.at(x, y)) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (box.top < 0) box.top = y;
            if (x > box.right) box.right = x;
            box.bottom = y;
        }
    return box;
}

// Lets a failed comparison print the box as corners instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

// Gives update a body that counts its calls, so a test can tell whether a list reached the actor.
struct TestActor : Actor {
    using Actor::Actor;
    void update() override { updates++; }
    int updates = 0;
};

} // namespace

// Half of 25 is 12.5. At x = -13 the left edge is -25.5, truncated to -25, so the picture ends at
// column -1 and nothing shows. At y = 300 the top is 287 and the screen cuts the picture at row
// 299.
TEST(SpriteTest, DrawsByItsCentreTruncatingTowardZero) {
    struct Case {
        float x, y;
        Box painted;
    };
    const Case cases[] = {
        {12, 12, {0, 0, 24, 24}},       // 12 - 12.5 = -0.5 becomes 0
        {10, 10, {0, 0, 22, 22}},       // drawn at (-2, -2), clipped
        {100, 100, {87, 87, 111, 111}}, // 87.5 becomes 87
        {12.4f, 300, {0, 287, 24, 299}},
        {-13, 50, {}},
    };
    Image* picture = solidImage(25, 25, 7);
    for (const Case& c : cases) {
        MemoryScreen target;
        TestActor actor(picture, &target.screen);
        actor.setPosition(c.x, c.y, 0);
        actor.draw();
        EXPECT_EQ(paintedBox(target), c.painted) << c.x << ", " << c.y;
    }
    delete picture;
}

TEST(SpriteTest, HiddenOrMarkedOrPicturelessSpritesAreNotDrawn) {
    Image* picture = solidImage(5, 5, 7);
    MemoryScreen target;
    TestActor hidden(picture, &target.screen);
    hidden.visible = false;
    TestActor marked(picture, &target.screen);
    marked.removalMark = true;
    TestActor nowhere(picture, nullptr);
    ImageSet empty;
    TestActor noPicture(&empty);
    // The screen is set by hand so that the missing picture is the only reason left for not
    // drawing.
    noPicture.screen = &target.screen;
    for (Actor* a : {static_cast<Actor*>(&hidden), static_cast<Actor*>(&marked), static_cast<Actor*>(&nowhere),
             static_cast<Actor*>(&noPicture)})
        a->draw();
    EXPECT_EQ(paintedBox(target), Box{});
    delete picture;
}

// The box spans 90 to 110 and 91 to 109, but x must reach 92, two past the left edge, and stay
// below 110. The top edge itself is outside too. Only the pointer's position counts, not the size
// of its picture.
TEST(SpriteTest, HitBoxHasTwoPixelsOfMarginOnTheLeft) {
    Image* picture = solidImage(20, 18, 7);
    TestActor target(picture, nullptr);
    target.setPosition(100, 100, 0);
    target.updateBox();
    EXPECT_EQ(target.boxLeft, 90);
    EXPECT_EQ(target.boxTop, 91);
    EXPECT_EQ(target.boxRight, 110);
    EXPECT_EQ(target.boxBottom, 109);

    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {92, 92, true},
        {91, 92, false},
        {109, 92, true},
        {110, 92, false},
        {100, 91, false},
        {100, 92, true},
        {100, 108, true},
        {100, 109, false},
        {109, 108, true},
        {100, 108.5f, false},
    };
    TestActor pointer(picture, nullptr);
    for (const Case& c : cases) {
        pointer.setPosition(c.x, c.y, 0);
        EXPECT_EQ(pointer.isInside(target), c.inside) << c.x << ", " << c.y;
    }

    // Growing by 10 moves every edge outwards, so (82, 82) is now just inside: 80 + 2 on the left.
    // Setting even the same picture brings back the plain box.
    target.growBox(10);
    EXPECT_EQ(target.boxLeft, 80);
    EXPECT_EQ(target.boxTop, 81);
    EXPECT_EQ(target.boxRight, 120);
    EXPECT_EQ(target.boxBottom, 119);
    pointer.setPosition(82, 82, 0);
    EXPECT_TRUE(pointer.isInside(target));
    target.setImage(picture); // a change of picture forgets the growth
    EXPECT_FALSE(pointer.isInside(target));
    delete picture;
}

TEST(SpriteTest, SelectFrameFollowsTheSharedSet) {
    ImageSet set;
    set.append(solidImage(4, 6, 1));
    set.append(solidImage(10, 2, 2));
    Screen* saved = theScreen;
    MemoryScreen target;
    // The global is swapped only while the actor is built; the actor keeps the screen it found
    // then.
    theScreen = &target.screen;
    TestActor actor(&set);
    theScreen = saved;
    EXPECT_EQ(actor.screen, &target.screen); // the Screen of its construction
    EXPECT_EQ(actor.image, set.images[0]);
    EXPECT_EQ(actor.halfWidth, 2);
    EXPECT_EQ(actor.halfHeight, 3);
    EXPECT_EQ(actor.x, 100);

    actor.selectFrame(1);
    actor.growBox(3);
    set.select(0); // another user of the set
    // The set has no picture 9, so its selection stays at 0, where the other user left it. The
    // actor still takes that picture, and its box edges start afresh at 0 to 4, without the growth
    // of 3.
    actor.selectFrame(9);
    EXPECT_EQ(set.currentIndex, 0u);
    EXPECT_EQ(actor.image, set.images[0]);
    EXPECT_EQ(actor.boxEdgeRight, 4);
    EXPECT_EQ(actor.boxEdgeLeft, 0);

    actor.setImage(nullptr); // keeps its picture
    EXPECT_EQ(actor.image, set.images[0]);
}

// The patterns follow a counter that steps and wraps before it is looked at. With period 3 it runs
// 0 to 5, shown below 3 and hidden from 3 on: starting at 0, the draws see 1, 2, then 3, 4, 5,
// hence "xx...".
TEST(SpriteTest, BlinkCycleAdvancesOncePerDraw) {
    Image* picture = solidImage(1, 1, 7);
    MemoryScreen target(1, 1);
    TestActor actor(picture, &target.screen);
    actor.setPosition(0.5f, 0.5f, 0);
    auto shown = [&] {
        // Cleared before each draw, or paint from an earlier one would pass for a visible sprite.
        target.memory[0] = 0;
        actor.draw();
        return target.memory[0] != 0 ? 'x' : '.';
    };
    auto sequence = [&](int draws) {
        std::string s;
        for (int i = 0; i < draws; i++) s += shown();
        return s;
    };
    EXPECT_EQ(sequence(3), "xxx");
    actor.setBlinking(true);
    actor.setBlinkPeriod(1);
    EXPECT_EQ(sequence(6), ".x.x.x");
    actor.setBlinkPeriod(3);
    EXPECT_EQ(sequence(14), "xx...xxx...xxx");
    actor.setBlinking(false);
    EXPECT_EQ(sequence(2), "xx");
    EXPECT_EQ(actor.blinkCounter, 2);
    actor.setBlinking(true); // continues where it stopped
    EXPECT_EQ(sequence(6), "...xxx");
    // One frame shown and two hidden make a cycle of 3: from 2 the counter wraps to 0 (shown),
    // then 1 and 2 (hidden), then 0 again.
    actor.setBlinkFrames(1, 2); // the counter stays at 2
    EXPECT_EQ(sequence(4), "x..x");
    delete picture;
}

// The actors cover columns 0-1, 1-2 and 2-3. Had the marked one been drawn, it would have painted
// over column 2 after actor 2, giving 1, 1, 2, 3.
TEST(ActorListTest, DrawAllDropsMarkedActorsAsItGoesAndDrawsTheRestInOrder) {
    Image* pictures[3] = {solidImage(2, 1, 1), solidImage(2, 1, 2), solidImage(2, 1, 3)};
    MemoryScreen target(4, 1);
    TestActor* actors[3];
    for (int i = 0; i < 3; ++i) {
        actors[i] = new TestActor(pictures[i], &target.screen);
        actors[i]->setPosition(1.0f + static_cast<float>(i), 0.5f, 0);
    }
    {
        ActorList other; // holds the middle actor too, so this list's drop must not delete it
        ActorList list;
        for (TestActor* actor : actors) list.add(actor);
        other.add(actors[1]);
        actors[1]->removalMark = true;
        list.drawAll();
        // Newest first: actor 2 (columns 2-3), then actor 0 (columns 0-1); actor 1 is not drawn.
        EXPECT_EQ(target.memory, (Bytes{1, 1, 3, 3}));
        EXPECT_EQ(list.count, 2);
        EXPECT_EQ(list.head->object, actors[2]);
        EXPECT_EQ(list.tail->object, actors[0]);
        EXPECT_EQ(actors[1]->referenceCount, 1);
        EXPECT_EQ(other.head->object, actors[1]);
    }
    // The pictures go only after the block has ended and both lists have let go of the actors that
    // use them.
    for (Image* picture : pictures) delete picture;
}

TEST(ActorListTest, OnlyDrawAllPurges) {
    // Different pictures show who painted last.
    Image* olderPicture = solidImage(3, 1, 1);
    Image* newerPicture = solidImage(3, 1, 2);
    MemoryScreen target(4, 1);
    auto* older = new TestActor(olderPicture, &target.screen);
    auto* newer = new TestActor(newerPicture, &target.screen);
    older->setPosition(1.5f, 0.5f, 0);
    newer->setPosition(2.5f, 0.5f, 0);
    newer->velocity = Vector3{1, 0, 3};
    {
        ActorList list;
        list.add(older);
        list.add(newer);
        newer->removalMark = true;
        // The mark stops neither pass: x goes from 2.5 to 3.5, z from 0 to 3, and both actors stay
        // in the list.
        list.moveAll();
        list.updateAll();
        EXPECT_EQ(newer->x, 3.5f);
        EXPECT_EQ(newer->z, 3.0f);
        EXPECT_EQ(newer->updates, 1);
        EXPECT_EQ(list.count, 2);

        // Unmarked so that both are drawn: newer covers columns 2-3, clipped from 2-4, and older
        // covers 0-2, so column 2 shows who painted last.
        newer->removalMark = false;
        list.drawAll();
        // Newest first, so the older actor paints over it.
        EXPECT_EQ(target.memory, (Bytes{1, 1, 1, 2}));

        // The list holds the only reference to this actor, so the pointer must not be used after
        // the draw.
        older->removalMark = true;
        list.drawAll();
        EXPECT_EQ(list.count, 1);
        EXPECT_EQ(list.head->object, newer);
    }
    delete olderPicture;
    delete newerPicture;
}
