#include "GameTestSupport.h"

using namespace gametest;

namespace {

class DeflectorCursorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        leaveTitle();
        clearMap(1);
    }

    // One frame of the hand, with the button held (or not) at (x, y) and
    // maybe released since the last frame.
    void frame(int x, int y, bool held, bool released = false) {
        mouseState.x = static_cast<uint16_t>(x);
        mouseState.y = static_cast<uint16_t>(y);
        mouseState.primaryHeld = held ? 1 : 0;
        mouseState.primaryEvent = released ? 1 : 0;
        game->cursor->move();
        game->cursor->update();
    }

    void clickOffer() { frame(TRAY_X, TRAY_Y, false, true); }
    void clickMastTop() { frame(MAST_TOP_X, MAST_TOP_Y, false, true); }

    DeflectorCursor& cursor() { return *game->cursor; }
};

} // namespace

TEST_F(DeflectorCursorTest, ClickAreasOfTheOfferSlotAndTheMastTop) {
    struct Case {
        int x, y;
        bool takesOffer, hitsMast;
    };
    // The offer slot is the icon grown by 10 pixels; the mast top a blank
    // 50 x 100 picture.
    const Case cases[] = {
        {TRAY_X - 19, TRAY_Y, false, false},
        {TRAY_X - 18, TRAY_Y, true, false},
        {TRAY_X + 19, TRAY_Y, true, false},
        {TRAY_X + 20, TRAY_Y, false, false},
        {TRAY_X, TRAY_Y - 19, false, false},
        {TRAY_X, TRAY_Y - 18, true, false},
        {TRAY_X, TRAY_Y + 18, true, false},
        {TRAY_X, TRAY_Y + 19, false, false},
        {MAST_TOP_X - 24, MAST_TOP_Y, false, false},
        {MAST_TOP_X - 23, MAST_TOP_Y, false, true},
        {MAST_TOP_X + 24, MAST_TOP_Y, false, true},
        {MAST_TOP_X + 25, MAST_TOP_Y, false, false},
        {MAST_TOP_X, MAST_TOP_Y - 50, false, false},
        {MAST_TOP_X, MAST_TOP_Y - 49, false, true},
        {MAST_TOP_X, MAST_TOP_Y + 49, false, true},
        {MAST_TOP_X, MAST_TOP_Y + 50, false, false},
    };
    for (const Case& c : cases) {
        cursor().reset();
        game->countdownClock.expired = false;
        int offered = game->tray->offeredKind;
        frame(c.x, c.y, false, true);
        EXPECT_EQ(cursor().heldKind, c.takesOffer ? offered : -1) << c.x << "," << c.y;
        EXPECT_EQ(game->countdownClock.expired, c.hitsMast) << c.x << "," << c.y;
    }
}

TEST_F(DeflectorCursorTest, TheMastTopStartsTheTransmissionThenSpeedsItUp) {
    clickOffer();
    ASSERT_NE(cursor().heldKind, -1);
    clickMastTop(); // a full hand cannot click
    EXPECT_FALSE(game->countdownClock.expired);
    int held = cursor().heldKind;
    clickOffer(); // nor take a second deflector
    EXPECT_EQ(cursor().heldKind, held);

    cursor().reset();
    clickMastTop();
    EXPECT_TRUE(game->countdownClock.expired);
    EXPECT_EQ(game->tray->requestedSpeed, 2);
    clickMastTop();
    EXPECT_EQ(game->tray->requestedSpeed, 6);
}

// What each action costs: frames of a hand that does nothing, whether the
// offer is hidden meanwhile, and what the cell holds afterwards.
TEST_F(DeflectorCursorTest, PlacingRemovingAndReplacingCostTime) {
    struct Case {
        const char* action;
        int tileBefore;
        int heldKind;
        int tileAfter;
        int pause;
        bool offerHidden;
    };
    const Case cases[] = {
        {"place on grass", TILE_GRASS, 1, TILE_FIRST_DEFLECTOR + 1, 15, false},
        {"place on a tree", TILE_TREE, 2, TILE_FIRST_DEFLECTOR + 2, 50, true},
        {"remove", TILE_FIRST_DEFLECTOR + 3, -1, TILE_GRASS, 100, true},
        {"replace", TILE_FIRST_DEFLECTOR + 3, 0, TILE_FIRST_DEFLECTOR, 100, true},
    };
    const int x = cellMiddleX(4);
    const int y = cellMiddleY(3);
    MapCell& target = game->levelMap.cell(cellIndex(4, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        cursor().reset();
        target.tile = c.tileBefore;
        cursor().heldKind = c.heldKind;

        frame(x, y, true);
        EXPECT_EQ(target.tile, c.tileAfter);
        EXPECT_EQ(cursor().heldKind, -1);
        EXPECT_EQ(cursor().pauseFrames, c.pause);
        EXPECT_FALSE(cursor().visible);
        game->tray->update();
        EXPECT_EQ(game->tray->visible, !c.offerHidden);

        // Keeping the button down does nothing until the pause is paid;
        // then the hand, empty now, takes a deflector off again.
        for (int i = 0; i < c.pause; ++i) {
            frame(x, y, true);
        }
        EXPECT_EQ(target.tile, c.tileAfter);
        frame(x, y, true);
        EXPECT_EQ(target.tile, TILE_GRASS) << "the tree does not come back";
        bool removedAgain = c.tileAfter != TILE_GRASS;
        EXPECT_EQ(cursor().pauseFrames, removedAgain ? 100 : 0);
    }
}

TEST_F(DeflectorCursorTest, ClicksDuringAPauseAreLost) {
    cursor().startBusy(3);
    int offered = game->tray->offeredKind;
    clickOffer();
    clickMastTop();
    clickOffer();
    EXPECT_EQ(cursor().heldKind, -1);
    EXPECT_EQ(game->tray->offeredKind, offered);
    EXPECT_FALSE(game->countdownClock.expired);
    EXPECT_TRUE(cursor().busy);
    game->tray->update();
    EXPECT_FALSE(game->tray->visible);

    frame(10, 10, false);
    EXPECT_FALSE(cursor().busy);
    game->tray->update();
    EXPECT_TRUE(game->tray->visible);
}

TEST_F(DeflectorCursorTest, CellsThatCannotBeChanged) {
    MapCell& visitedCell = game->levelMap.cell(cellIndex(2, 2));
    visitedCell.tile = TILE_FIRST_DEFLECTOR;
    visitedCell.visited = true;
    game->levelMap.cell(cellIndex(3, 2)).tile = TILE_FIRST_HOUSE;
    game->levelMap.cell(cellIndex(4, 2)).tile = TILE_FIRST_HOUSE + 1;
    game->levelMap.cell(cellIndex(5, 2)).tile = TILE_ROCK_2X3;
    struct Case {
        int x, y;
    };
    const Case cases[] = {
        {cellMiddleX(2), cellMiddleY(2)}, // crossed by the signal
        {cellMiddleX(3), cellMiddleY(2)}, // a house
        {cellMiddleX(4), cellMiddleY(2)}, // a lit house
        {cellMiddleX(5), cellMiddleY(2)}, // a rock
        {7, cellMiddleY(2)},              // just off the grid
    };
    for (const Case& c : cases) {
        cursor().reset();
        cursor().heldKind = 3;
        frame(c.x, c.y, true);
        EXPECT_EQ(cursor().heldKind, 3) << c.x;
        EXPECT_EQ(cursor().pauseFrames, 0) << c.x;
    }
    EXPECT_EQ(visitedCell.tile, TILE_FIRST_DEFLECTOR);

    // An empty hand on grass or a tree does nothing either.
    cursor().reset();
    game->levelMap.cell(cellIndex(6, 2)).tile = TILE_TREE;
    frame(cellMiddleX(6), cellMiddleY(2), true);
    EXPECT_EQ(game->levelMap.cell(cellIndex(6, 2)).tile, TILE_TREE);
    EXPECT_EQ(cursor().pauseFrames, 0);
}
