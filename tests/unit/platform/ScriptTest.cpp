/*
 * Checks the parsers of the headless script: one splits a line into words, the others turn such
 * words into key codes, dialog actions and pass numbers. All of them return false for what they
 * refuse, and those for dialog actions and pass numbers also take an error text to fill.
 */
#include <gtest/gtest.h>

#include "platform/Keyboard.h"
#include "platform/headless/Script.h"

using Words = std::vector<std::string>;

// A # starts a comment even in the middle of a word, but not inside quotes. Empty quotes still
// give a word, so a control can be set to an empty text.
TEST(ScriptTest, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        bool ok;
        Words words;
    } cases[] = {
        {"12 click 100 200", true, {"12", "click", "100", "200"}},
        {"  3\tmove 1 2 left shift  ", true, {"3", "move", "1", "2", "left", "shift"}},
        {"# a comment", true, {}},
        {"5 dump # after", true, {"5", "dump"}},
        {"5 dump#after", true, {"5", "dump"}},
        {"7 dialog 131 set 1003 \"a b#c\" press 1", true, {"7", "dialog", "131", "set", "1003", "a b#c", "press", "1"}},
        {"7 dialog 131 set 1004 \"\"", true, {"7", "dialog", "131", "set", "1004", ""}},
        {"1 x \"q\\\"uote\\\\ \\r\\n\"", true, {"1", "x", "q\"uote\\ \r\n"}},
        {"1 x \"open", false, {}},
    };
    for (const Case& c : cases) {
        Words words;
        EXPECT_EQ(headless::splitScriptLine(c.line, words), c.ok) << c.line;
        // A refused line is not checked for the words it may have left behind.
        if (c.ok) {
            EXPECT_EQ(words, c.words) << c.line;
        }
    }
}

TEST(ScriptTest, KeyNamesAndDialogActions) {
    int key = 0;
    EXPECT_TRUE(headless::parseKeyName("F1", key));
    EXPECT_EQ(key, platform::VKEY_F1);
    EXPECT_TRUE(headless::parseKeyName("space", key));
    EXPECT_EQ(key, platform::VKEY_SPACE);
    EXPECT_TRUE(headless::parseKeyName("65", key));
    EXPECT_EQ(key, 65);
    EXPECT_FALSE(headless::parseKeyName("256", key));
    EXPECT_FALSE(headless::parseKeyName("F2", key));

    std::vector<headless::DialogAction> actions;
    std::string error;
    // Parsing starts at index 2, after "dialog" and "131". The seven words left make four actions:
    // set takes two words, press one, escape and closebox none.
    ASSERT_TRUE(headless::parseDialogActions({"dialog", "131", "set", "1003", "x@y", "press", "1", "escape", "closebox"}, 2, actions, error));
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, headless::DialogAction::SET);
    EXPECT_EQ(actions[0].controlId, 1003);
    EXPECT_EQ(actions[0].text, "x@y");
    EXPECT_EQ(actions[1].kind, headless::DialogAction::PRESS);
    EXPECT_EQ(actions[3].kind, headless::DialogAction::CLOSEBOX);
    // In turn: set without its text, press without a control, a control that is no number, and an
    // unknown action.
    for (Words bad : {Words{"set", "1003"}, Words{"press"}, Words{"press", "x"}, Words{"jump"}})
        EXPECT_FALSE(headless::parseDialogActions(bad, 0, actions, error)) << bad[0];
}

TEST(ScriptTest, PassNumbersFitTheRunnersCounter) {
    struct Case {
        const char* word;
        long pass; // -1: refused
        const char* complaint;
    };
    // 2147483647 is the largest 32-bit signed number and is refused, so the last pass is one below
    // it. The value counts, not the length: many leading zeros before a 1 are fine, while twenty
    // nines exceed even 64 bits and must not wrap into a valid pass.
    const Case cases[] = {
        {"0", 0, ""},
        {"25", 25, ""},
        {"007", 7, ""},
        {"2147483646", 2147483646, ""},
        {"2147483647", -1, "beyond the last pass"},
        {"4294967296", -1, "beyond the last pass"},
        {"99999999999999999999", -1, "beyond the last pass"},
        {"000000000000000000001", 1, ""},
        {"-1", -1, "starts with its pass number"},
        {"1e3", -1, "starts with its pass number"},
        {"", -1, "starts with its pass number"},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a parser that succeeds without setting the pass is noticed.
        int64_t pass = -7;
        std::string error;
        bool ok = headless::parsePassNumber(c.word, pass, error);
        EXPECT_EQ(ok, c.pass >= 0) << c.word;
        if (ok) EXPECT_EQ(pass, c.pass) << c.word;
        else EXPECT_NE(error.find(c.complaint), std::string::npos) << c.word << ": " << error;
    }
}
