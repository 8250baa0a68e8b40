/*
 * Drives the keyboard and mouse state objects poll by poll and checks the held states and one-poll
 * events they derive. KeyboardState gets its key reader as a function, so the tests feed it from
 * the keys array, while MouseState is fed by setting its fields or calling mouseMove. Both compare
 * the current reading with that of the poll before, so a change exists for them only if a poll
 * falls on each side of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/KeyboardState.h"
#include "engine/MouseState.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace {

int16_t keys[256];
// The mask keeps the index inside the 256 entries whatever code is asked for.
int16_t readKey(int virtualKey) { return keys[virtualKey & 0xFF]; }

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(keys, 0, sizeof keys); }
    // A key that is down has the top bit set, which makes the 16-bit reading negative: -0x8000.
    static void press(int key) { keys[key] = static_cast<int16_t>(0x8000); }
    static void release(int key) { keys[key] = 0; }
};

using namespace platform;

} // namespace

// With both arrows down the newer one decides, and the older one is remembered. Letting go of left
// brings right back without a new press, so horizontal returns from -1 to 1.
TEST_F(KeyboardTest, LaterArrowWinsAndReleaseHandsBack) {
    KeyboardState input(readKey);
    EXPECT_EQ(input.lastDirection, -1);
    press(VKEY_RIGHT);
    input.poll();
    EXPECT_EQ(input.horizontal, 1);
    EXPECT_EQ(input.horizontalEvent, 1);
    EXPECT_EQ(input.lastDirection, KeyboardState::RIGHT);

    press(VKEY_LEFT);
    input.poll();
    EXPECT_EQ(input.horizontal, -1);
    EXPECT_EQ(input.horizontalEvent, -1);
    EXPECT_EQ(input.lastDirection, KeyboardState::LEFT);
    input.poll();
    EXPECT_EQ(input.horizontalEvent, 0);

    release(VKEY_LEFT);
    input.poll();
    EXPECT_EQ(input.horizontal, 1);
    EXPECT_EQ(input.lastDirection, KeyboardState::RIGHT);

    release(VKEY_RIGHT);
    input.poll();
    EXPECT_EQ(input.horizontal, 0);
    EXPECT_EQ(input.lastDirection, KeyboardState::RIGHT); // kept while nothing is held
}

TEST_F(KeyboardTest, HistoryKeepsHeldArrowsNewestFirst) {
    KeyboardState input(readKey);
    for (int key : {VKEY_RIGHT, VKEY_DOWN, VKEY_LEFT, VKEY_UP}) {
        press(key);
        input.poll();
    }
    // Pressed in the order 39, 40, 37, 38, so the newest, up, stands first and beats down on the
    // vertical axis. When it is released the others move forward, 0 fills the end, and down, the
    // only vertical arrow left, turns vertical to 1.
    EXPECT_EQ(std::vector<int32_t>(input.keyHistory, input.keyHistory + 4), (std::vector<int32_t>{38, 37, 40, 39}));
    EXPECT_EQ(input.lastDirection, KeyboardState::UP);
    EXPECT_EQ(input.vertical, -1);
    EXPECT_EQ(input.horizontal, -1);

    release(VKEY_UP);
    input.poll();
    EXPECT_EQ(std::vector<int32_t>(input.keyHistory, input.keyHistory + 4), (std::vector<int32_t>{37, 40, 39, 0}));
    EXPECT_EQ(input.lastDirection, KeyboardState::LEFT);
    EXPECT_EQ(input.vertical, 1);
}

// Within one poll there is no telling which key came first, so the result has to be a fixed
// choice.
TEST_F(KeyboardTest, BothKeysOfAnAxisPressedTogetherGiveLeftOrUp) {
    KeyboardState input(readKey);
    press(VKEY_RIGHT);
    press(VKEY_LEFT);
    press(VKEY_DOWN);
    press(VKEY_UP);
    input.poll();
    EXPECT_EQ(input.horizontalEvent, -1);
    EXPECT_EQ(input.verticalEvent, -1);
    EXPECT_EQ(input.horizontal, -1);
    EXPECT_EQ(input.vertical, -1);
}

TEST_F(KeyboardTest, ArrowsHeldAtConstructionGiveNoPress) {
    press(VKEY_LEFT);
    press(VKEY_DOWN);
    // Must come after the presses: the constructor takes the first reading, and that is why the
    // next poll sees no change and reports no event.
    KeyboardState input(readKey);
    // Every field but lastDirection and the first reading starts at zero.
    EXPECT_EQ(std::vector<int32_t>(input.positions, input.positions + 4), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int32_t>(input.previousStates, input.previousStates + 4),
        (std::vector<int32_t>{0, -0x8000, -0x8000, 0}));
    EXPECT_EQ(input.vertical, 0);
    input.poll();
    // Keys held since construction are not in the history.
    EXPECT_EQ(std::vector<int32_t>(input.positions, input.positions + 4), (std::vector<int32_t>{4, 4, 4, 4}));
    EXPECT_EQ(input.horizontalEvent, 0);
    EXPECT_EQ(input.verticalEvent, 0);
    // Down counts whenever held; left only once it is pressed again.
    EXPECT_EQ(input.vertical, 1);
    EXPECT_EQ(input.horizontal, 0);
    EXPECT_EQ(input.lastDirection, -1);

    release(VKEY_LEFT);
    // This poll has to see the key up. Without it the next one would find left still down and
    // report no press.
    input.poll();
    press(VKEY_LEFT);
    input.poll();
    EXPECT_EQ(input.horizontal, -1);
    EXPECT_EQ(input.horizontalEvent, -1);
}

TEST_F(KeyboardTest, SpaceAndReturnGiveOneEventPerPress) {
    KeyboardState input(readKey);
    press(VKEY_SPACE);
    press(VKEY_RETURN);
    input.poll();
    EXPECT_EQ(input.primaryEvent, 1);
    EXPECT_EQ(input.secondaryEvent, 1);
    EXPECT_EQ(input.primaryHeld, 1);
    for (int i = 0; i < 3; i++) {
        input.poll();
        EXPECT_EQ(input.primaryEvent, 0);
        EXPECT_EQ(input.secondaryEvent, 0);
        EXPECT_EQ(input.primaryHeld, 1);
    }
    // Only space is let go. Return stays down and must not give another event.
    release(VKEY_SPACE);
    input.poll();
    EXPECT_EQ(input.primaryHeld, 0);
    press(VKEY_SPACE);
    input.poll();
    EXPECT_EQ(input.primaryEvent, 1);

    // A level start clears every event but the secondary one.
    release(VKEY_SPACE);
    release(VKEY_RETURN);
    // Polling with both keys up makes the presses below count as new ones, so that there are
    // events to clear.
    input.poll();
    press(VKEY_SPACE);
    press(VKEY_RETURN);
    press(VKEY_RIGHT);
    press(VKEY_UP);
    input.poll();
    input.clearEvents();
    EXPECT_EQ(input.primaryEvent, 0);
    EXPECT_EQ(input.horizontalEvent, 0);
    EXPECT_EQ(input.verticalEvent, 0);
    EXPECT_EQ(input.secondaryEvent, 1);
}

TEST(MouseTest, ClickIsReportedOnReleaseForOnePoll) {
    MouseState mouse;
    // Pressing gives no event, however many polls it lasts. The event comes with the first poll
    // after the release and is gone with the next.
    mouse.primaryHeld = 1;
    mouse.poll();
    EXPECT_EQ(mouse.primaryEvent, 0);
    mouse.poll();
    EXPECT_EQ(mouse.primaryEvent, 0);
    mouse.primaryHeld = 0;
    mouse.poll();
    EXPECT_EQ(mouse.primaryEvent, 1);
    mouse.poll();
    EXPECT_EQ(mouse.primaryEvent, 0);

    mouse.secondaryHeld = 1;
    mouse.poll();
    mouse.secondaryHeld = 0;
    mouse.poll();
    EXPECT_EQ(mouse.secondaryEvent, 1);
    EXPECT_EQ(mouse.primaryEvent, 0);
}

TEST(MouseTest, MoveHoldsAButtonOnlyWhenItIsAlone) {
    struct Case {
        uint32_t flags;
        int32_t primary, secondary;
    };
    const Case cases[] = {
        {KEYFLAG_LBUTTON, 1, 0},
        {KEYFLAG_RBUTTON, 0, 1},
        {KEYFLAG_LBUTTON | KEYFLAG_SHIFT, 0, 0},
        {KEYFLAG_LBUTTON | KEYFLAG_RBUTTON, 0, 0},
        {KEYFLAG_RBUTTON | KEYFLAG_CONTROL, 0, 0},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        MouseState mouse;
        // The position is taken over in every row, also in those where the flags hold no button.
        mouse.mouseMove(c.flags, makePositionParam(419, 299));
        EXPECT_EQ(mouse.primaryHeld, c.primary) << c.flags;
        EXPECT_EQ(mouse.secondaryHeld, c.secondary) << c.flags;
        EXPECT_EQ(mouse.x, 419);
        EXPECT_EQ(mouse.y, 299);
    }
    // A move never releases.
    MouseState mouse;
    mouse.primaryHeld = 1;
    mouse.mouseMove(0, makePositionParam(-1, 5));
    EXPECT_EQ(mouse.primaryHeld, 1);
    // Coordinates are kept as unsigned 16-bit halves, so -1, just left of the window, reads as
    // 65535.
    EXPECT_EQ(mouse.x, 0xFFFF);
    EXPECT_EQ(mouse.y, 5);
}

TEST(InputObjectsTest, ProcessWideObjectsStartIdle) {
    // Built before main from the platform's key state.
    EXPECT_EQ(keyboardState.lastDirection, -1);
    EXPECT_EQ(keyboardState.primaryHeld, 0);
    EXPECT_EQ(mouseState.primaryHeld, 0);
    EXPECT_EQ(mouseState.primaryEvent, 0);
}
