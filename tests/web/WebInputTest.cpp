/*
 * Checks how browser key and mouse events become the game's messages and key states. Mouse events
 * go in through mouseMove and mouseButton and wait as messages until drain takes them out, while
 * keys are tested through keyState, where one query can change the answer to the next. Each test
 * that needs a WebInput makes its own, so no state passes between tests.
 */
#include "platform/web/WebInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace {

using platform::Message;

std::vector<Message> drain(web::WebInput& input) {
    std::vector<Message> out;
    while (input.hasMessage()) out.push_back(input.takeMessage());
    return out;
}

// A code names a place on the keyboard, and several places can share one virtual key, as the two
// Enter keys do. F12 is eleven above F1, while F0, F13 and a letter in the wrong case give 0.
TEST(WebInputTest, KeyCodesByPlaceOnTheKeyboard) {
    struct Case {
        const char* code;
        int virtualKey;
    };
    const Case cases[] = {
        {"F1", platform::VKEY_F1},
        {"F12", platform::VKEY_F1 + 11},
        {"F13", 0},
        {"F0", 0},
        {"Fx", 0},
        {"KeyA", 'A'},
        {"KeyZ", 'Z'},
        {"Keya", 0},
        {"Digit7", '7'},
        {"Space", platform::VKEY_SPACE},
        {"Enter", platform::VKEY_RETURN},
        {"NumpadEnter", platform::VKEY_RETURN},
        {"ArrowLeft", platform::VKEY_LEFT},
        {"ArrowDown", platform::VKEY_DOWN},
        {"ShiftRight", platform::VKEY_SHIFT},
        {"ControlLeft", platform::VKEY_CONTROL},
        {"", 0},
        {"Unidentified", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(web::virtualKeyOfCode(c.code), c.virtualKey) << c.code;
}

// The bit 0x8000 says that the key is down now, and the lowest bit that it was pressed since the
// last query. F1 went down and up before the first query, which therefore gives 1 and clears it,
// so the second gives 0.
TEST(WebInputTest, KeyStateIsDownOrPressedSinceTheLastQuery) {
    web::WebInput input;
    input.key("F1", true);
    input.key("F1", false);
    EXPECT_EQ(input.keyState(platform::VKEY_F1), 1) << "a press between two queries still counts once";
    EXPECT_EQ(input.keyState(platform::VKEY_F1), 0);
    input.key("ArrowLeft", true);
    // Only the high bit is tested, because the new press may set the lowest bit as well.
    EXPECT_NE(input.keyState(platform::VKEY_LEFT) & 0x8000, 0);
    input.focusLost();
    EXPECT_EQ(input.keyState(platform::VKEY_LEFT), 0) << "a key let go in another window comes up here";
}

// The first two moves have the same flags and become one message with the later position, 11, 21.
// The third has other flags and stays a message of its own, so the change of buttons is not lost.
TEST(WebInputTest, MovesCarryFlagsAndMergeUntilFetched) {
    web::WebInput input;
    input.mouseMove(10, 20, true, 0, 0);
    input.mouseMove(11, 21, true, 0, 0);
    input.mouseMove(12, 22, true, web::DOM_LEFT_MASK, web::MODIFIER_SHIFT);
    input.mouseMove(500, 22, false, 0, 0); // off the field: nobody hears it
    std::vector<Message> m = drain(input);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].id, platform::MSG_MOUSEMOVE);
    EXPECT_EQ(m[0].wParam, 0u);
    EXPECT_EQ(m[0].lParam, platform::makePositionParam(11, 21));
    EXPECT_EQ(m[1].wParam, platform::KEYFLAG_LBUTTON | platform::KEYFLAG_SHIFT);
    EXPECT_EQ(m[1].lParam, platform::makePositionParam(12, 22));
}

// Seven calls leave three messages, since a release counts only after a press of that button on
// the field.
TEST(WebInputTest, AButtonPressedOnTheFieldIsReleasedWhereverThePointerIs) {
    web::WebInput input;
    input.mouseButton(0, true, 100, 50, true, web::DOM_LEFT_MASK, 0);
    input.mouseButton(0, false, 600, -40, false, 0, 0);
    // Released off the field without a press on it: nothing.
    input.mouseButton(2, false, 30, 30, true, 0, 0);
    // Pressed off the field: nothing, and so no release either.
    input.mouseButton(2, true, 900, 30, false, web::DOM_RIGHT_MASK, 0);
    input.mouseButton(2, false, 30, 30, true, 0, 0);
    // The right button sends no message here, yet the flags name it, because they come from the
    // mask of held buttons.
    input.mouseButton(1, true, 5, 6, true, web::DOM_MIDDLE_MASK | web::DOM_RIGHT_MASK, web::MODIFIER_CONTROL);
    input.mouseButton(7, true, 5, 6, true, 0, 0); // a button the game has no message for
    std::vector<Message> m = drain(input);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].id, platform::MSG_LBUTTONDOWN);
    EXPECT_EQ(m[0].wParam, platform::KEYFLAG_LBUTTON);
    EXPECT_EQ(m[0].lParam, platform::makePositionParam(100, 50));
    EXPECT_EQ(m[1].id, platform::MSG_LBUTTONUP);
    EXPECT_EQ(m[1].wParam, 0u);
    // 600 is cut to 419 and -40 to 0, the nearest point on the field.
    EXPECT_EQ(m[1].lParam, platform::makePositionParam(419, 0)) << "the position stays on the field";
    EXPECT_EQ(m[2].id, platform::MSG_MBUTTONDOWN);
    EXPECT_EQ(m[2].wParam, platform::KEYFLAG_MBUTTON | platform::KEYFLAG_RBUTTON | platform::KEYFLAG_CONTROL);
}

} // namespace
