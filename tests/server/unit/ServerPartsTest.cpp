// The server's small parts: its command line, its rate limits, the rules
// for accounts, and reading the verifier's verdict.
#include <gtest/gtest.h>

#include "server/AccountRules.h"
#include "server/RateLimiter.h"
#include "server/ReplayVerifier.h"
#include "server/ServerOptions.h"

TEST(ServerOptions, ReadsOptionsAndCommands) {
    ScrambleKey key{};
    ServerOptions o;
    std::string error;
    // Mixes both spellings, a value as the next argument and one after '=', and ends with a
    // command whose own argument must stay with it.
    ASSERT_TRUE(parseServerOptions({"--listen", "0.0.0.0:9000", "--database=postgresql://db/x", "--scramble-key", "00112233445566FF",
                                       "--current-version-id", "12", "--user-rate", "0", "adduser", "a@b.se"},
        key, o, error))
        << error;
    EXPECT_EQ(o.listenHost, "0.0.0.0");
    EXPECT_EQ(o.listenPort, 9000);
    EXPECT_EQ(o.database, "postgresql://db/x");
    // Sixteen hexadecimal digits give eight bytes, so index 7 is the final FF.
    EXPECT_EQ(o.scrambleKey[7], 0xFF);
    EXPECT_EQ(o.currentVersionId, 12);
    // Zero is a valid rate, not a missing value; RateLimiter takes it as no limit.
    EXPECT_EQ(o.userRate, 0u);
    EXPECT_EQ(o.command, (std::vector<std::string>{"adduser", "a@b.se"}));

    struct Bad {
        std::vector<std::string> args;
        const char* error;
    };
    // Port 65536 is one above the highest possible. A known command with missing or wrong
    // arguments gets the same message as an unknown one, naming only its first word.
    for (const Bad& b : {Bad{{"--frobnicate"}, "unknown option --frobnicate (see --help)"}, Bad{{"--listen"}, "--listen needs a value"},
             Bad{{"--listen", "nohost"}, "bad value for --listen: nohost"}, Bad{{"--listen", "h:65536"}, "bad value for --listen: h:65536"},
             Bad{{"--scramble-key", "123"}, "bad value for --scramble-key: 123"}, Bad{{"--smtp", "http://x"}, "bad value for --smtp: http://x"},
             Bad{{"serve-forever"}, "unknown command: serve-forever (see --help)"}, Bad{{"adduser"}, "unknown command: adduser (see --help)"},
             Bad{{"known-build", "remove", "f"}, "unknown command: known-build (see --help)"}}) {
        // Fresh options per case, so nothing parsed from one bad command line reaches the next.
        ServerOptions bad;
        EXPECT_FALSE(parseServerOptions(b.args, key, bad, error));
        EXPECT_EQ(error, b.error);
    }
}

TEST(RateLimiter, AllowsSoManyPerSlidingMinute) {
    RateLimiter limit(3);
    EXPECT_TRUE(limit.allow("a", 0));
    EXPECT_TRUE(limit.allow("a", 10000));
    EXPECT_TRUE(limit.allow("a", 20000));
    // The calls at 0, 10000 and 20000 are all less than 60000 ms old, so the limit of 3 is
    // reached. This refused call must not be counted itself: if it were, 10000, 20000 and 59999
    // would fill the window and the call at 60000 would fail too.
    EXPECT_FALSE(limit.allow("a", 59999));
    EXPECT_TRUE(limit.allow("b", 59999)); // every key has its own minute
    EXPECT_TRUE(limit.allow("a", 60000)); // the first has left the window
    // Now 10000, 20000 and 60000 fill the window.
    EXPECT_FALSE(limit.allow("a", 60001));
    RateLimiter off(0);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(off.allow("a", 0));
}

TEST(AccountRules, AddressesAndPasswordsTheGameCanSend) {
    EXPECT_EQ(normalisedMail("  Anna@Example.SE \n"), "anna@example.se");
    for (const char* good : {"anna@example.se", "a.b+c@sub.example.com", "åsa@exempel.se"}) EXPECT_TRUE(plausibleMail(good)) << good;
    // Accented letters are accepted above but the snowman is not, and the domain needs a dot. The
    // last address fails although its form is fine, because it is too long.
    for (const char* bad : {"", "anna", "@example.se", "anna@", "anna@example", "a@b@c.se", "a b@c.se", "a<b>@c.se", "a\"@c.se", "ä☃@c.se",
             "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa@x.se"})
        EXPECT_FALSE(plausibleMail(bad)) << bad;
    EXPECT_EQ(passwordProblem("hemlig"), PasswordProblem::NONE);
    EXPECT_EQ(passwordProblem("lösenordlösenord"), PasswordProblem::NONE); // 16 characters, 18 bytes
    EXPECT_EQ(passwordProblem("kort"), PasswordProblem::TOO_SHORT);
    // Seventeen characters, one over the limit. Length is counted in characters; counting bytes
    // would already refuse the 18-byte password above.
    EXPECT_EQ(passwordProblem("lösenordlösenordx"), PasswordProblem::TOO_LONG);
    // Seven characters, so the length is fine and only the snowmen can cause the refusal.
    EXPECT_EQ(passwordProblem("snö☃☃☃☃"), PasswordProblem::UNTYPABLE);
    EXPECT_EQ(passwordProblem("tab\there"), PasswordProblem::UNTYPABLE);
}

TEST(ReplayVerifier, ReadsTheLastReplayEndLine) {
    bool matches = false;
    int64_t best = 0;
    ASSERT_TRUE(readReplayEnd("{\"event\": \"level\"}\n{\"event\": \"replayEnd\", \"passes\": 9, \"bestScore\": 480, \"score\": 0, \"matches\": true}\n",
        matches, best));
    EXPECT_TRUE(matches);
    EXPECT_EQ(best, 480);
    // Reuses the variables from the first call, so both must be overwritten, true by false and 480
    // by -3. It also shows that the final newline and the other members are optional.
    ASSERT_TRUE(readReplayEnd("{\"event\": \"replayEnd\", \"bestScore\": -3, \"matches\": false}", matches, best));
    EXPECT_FALSE(matches);
    EXPECT_EQ(best, -3);
    // Both members are required and must be well formed: "1x" is not read as 1, and "yes" is not a
    // boolean. A line for another event does not count, even with both members present.
    for (const char* bad : {"", "garbage", "{\"event\": \"replayEnd\", \"matches\": true}", "{\"event\": \"replayEnd\", \"bestScore\": 1x, \"matches\": true}",
             "{\"event\": \"replayEnd\", \"bestScore\": 1, \"matches\": yes}", "{\"event\": \"other\", \"bestScore\": 1, \"matches\": true}"})
        EXPECT_FALSE(readReplayEnd(bad, matches, best)) << bad;
}
