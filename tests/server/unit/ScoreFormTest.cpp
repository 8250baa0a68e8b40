/*
 * Checks the reader of score forms against forms produced by the game's own builder, so the two
 * sides cannot drift apart unnoticed. One test sends built forms through readScoreForm and
 * compares the fields that come out with the values put in. The other damages a good form in one
 * place per case, or reads it with a wrong key, and expects an exact refusal reason. Both depend
 * on KEY being the key the builder uses.
 */
#include "server/ScoreForm.h"

#include <gtest/gtest.h>

#include "online/FormScrambler.h"
#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"

namespace {

const ScrambleKey KEY = {0x3C, 0x9A, 0x51, 0xE7, 0x08, 0xB4, 0x6D, 0x2F};

ScoreSubmission record(const std::string& user, int32_t score) {
    ScoreSubmission r;
    r.userName = user;
    r.password = "hemlig";
    r.score = score;
    r.bestPlayTime = 61000;
    r.totalPlayTime = 90000;
    return r;
}

// The form as the game itself builds it, with the game's default key.
std::string gameForm(const ScoreSubmission& r, uint32_t length = 50000) { return buildScoreForm(r, 4321, 0xDEADBEEF, length); }

// Swaps the raw value of one field and leaves the rest of the form alone; the caller scrambles the
// value first where the field needs it. The field must be present. In "f1=AB&f2=0B", replacing f2
// finds "&f2=" at 5, so the value starts at 9 and, with no later '&', runs to the end.
std::string replaced(std::string form, const std::string& name, const std::string& value) {
    size_t at = form.find("&" + name + "=");
    // The first field has no '&' before it, so it is matched only at position 0.
    if (at == std::string::npos) at = form.rfind(name + "=", 0) == 0 ? 0 : std::string::npos;
    size_t start = form.find('=', at) + 1;
    size_t end = form.find('&', start);
    return form.replace(start, (end == std::string::npos ? form.size() : end) - start, value);
}

} // namespace

TEST(ScoreFormReader, ReadsWhatTheGameSends) {
    reloadServerConfig();
    // gameForm passes no key, so the cases below mean something only if the configured key is KEY.
    ASSERT_EQ(serverConfig().scrambleKey, KEY);
    struct Case {
        std::string user;
        int32_t score;
        uint32_t length;
    };
    // The edges are an empty and a non-ASCII user name, zero and negative scores, and both ends of
    // the number ranges.
    for (const Case& c : {Case{"anna@example.se", 120, 50000}, Case{"åsa.öberg@exempel.se", 0, 1}, Case{"bo@example.se", -120, 50000},
             Case{"", 7, 0}, Case{"x@y.se", INT32_MAX, UINT32_MAX}, Case{"x@y.se", INT32_MIN + 1, 0}}) {
        ScoreForm form;
        std::string reason;
        ASSERT_TRUE(readScoreForm(gameForm(record(c.user, c.score), c.length), KEY, form, reason)) << c.user << " " << reason;
        EXPECT_EQ(form.userName, c.user);
        EXPECT_EQ(form.password, "hemlig");
        EXPECT_EQ(form.score, c.score);
        EXPECT_EQ(form.bestPlayTime, 61000);
        EXPECT_EQ(form.totalPlayTime, 90000);
        EXPECT_EQ(form.processorSpeed, 4321);
        EXPECT_EQ(form.integrity, 0xDEADBEEFu);
        EXPECT_EQ(form.fileLength, c.length);
        EXPECT_EQ(form.gameId, 11);
    }
}

TEST(ScoreFormReader, RefusesWhatTheGameWouldNeverSend) {
    std::string good = gameForm(record("anna@example.se", 120));
    ScrambleKey other = KEY;
    // One flipped bit, 0xE7 to 0xE6, is enough to make the last case fail.
    other[3] ^= 1;
    struct Case {
        std::string body;
        std::string reason;
        ScrambleKey key;
    };
    // The field checked is not always the field changed: an altered f4 still parses as 121 and is
    // caught by fa, which repeats the score and the user name. Numbers must be in plain form, so
    // "0120" and a trailing space are refused, and 2147483648 is one above INT32_MAX. The lone
    // "9A" after "a" equals the second key byte, which is why it unscrambles to zero.
    std::vector<Case> cases = {
        {replaced(good, "f4", scrambleWith("121", KEY)), "fa does not match", KEY},
        {replaced(good, "fa", scrambleWith("120bo@example.se", KEY)), "fa does not match", KEY},
        {replaced(good, "fb", scrambleWith("50121", KEY)), "fb does not match", KEY},
        {replaced(good, "f4", scrambleWith("0120", KEY)), "field f4 not a number", KEY},
        {replaced(good, "f5", scrambleWith("12 ", KEY)), "field f5 not a number", KEY},
        {replaced(good, "f5", scrambleWith("2147483648", KEY)), "field f5 not a number", KEY},
        {replaced(good, "f9", scrambleWith("-1", KEY)), "field f9 not a number", KEY},
        {replaced(good, "f8", "0G"), "field f8 not hexadecimal", KEY},
        {replaced(good, "f8", "012"), "field f8 not hexadecimal", KEY},
        {replaced(good, "f1", scrambleWith("a", KEY) + "9A"), "field f1 holds a NUL", KEY}, // a NUL at index 1
        {replaced(good, "f2", "011"), "not this game", KEY},
        {replaced(good, "f2", ""), "not this game", KEY},
        {replaced(good, "f1", scrambleWith(std::string(132, 'a'), KEY)), "user name too long", KEY},
        {good.substr(0, good.find("&fb=")), "field fb missing", KEY},
        {good + "&f7=00", "field f7 repeated", KEY},
        {good + "&junk", "malformed form", KEY},
        {good + "&x=" + std::string(SCORE_FORM_MAX_BYTES, 'A'), "too large", KEY},
        // Scrambled with another key, the repeated fields no longer agree.
        {good, "fa does not match", other},
    };
    for (const Case& c : cases) {
        ScoreForm form;
        std::string reason;
        EXPECT_FALSE(readScoreForm(c.body, c.key, form, reason)) << c.reason;
        // The exact reason shows that the intended check refused the form, not an earlier one.
        EXPECT_EQ(reason, c.reason);
    }
}
