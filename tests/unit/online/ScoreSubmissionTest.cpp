/*
 * Follows a score from the record to the form body, and a server reply from its text back into the
 * record. The form tests set a known scramble key, build a body, then split and unscramble it with
 * that key so that plain fields can be compared. The reply tests need no fixture, as they work
 * only on text handed to them. The last test takes checksum and length of a temporary file that it
 * rewrites between calls.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"
#include "unit/online/FormFields.h"

namespace {

// The same eight bytes as the hexadecimal text in SetUp. Change both together, or readForm turns
// the fields into noise.
const std::array<uint8_t, 8> TEST_KEY = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

class ScoreForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The key takes effect only through the reload that follows, so the order matters in
        // TearDown too.
        setenv("DIDAVAV_SCRAMBLE_KEY", "0123456789ABCDEF", 1);
        reloadServerConfig();
    }
    void TearDown() override {
        unsetenv("DIDAVAV_SCRAMBLE_KEY");
        reloadServerConfig();
    }

    // The form as the server reads it: every field but f2 unscrambled.
    static FormFields readForm(const std::string& body) {
        FormFields fields = splitForm(body);
        // The pairs are bound by reference, so each value is replaced in place. f2 travels as
        // plain text, and unscrambling it would spoil it.
        for (auto& [name, value] : fields)
            if (name != "f2") value = unscramble(value, TEST_KEY);
        return fields;
    }

    static ScoreSubmission record(const std::string& userName, int32_t score) {
        ScoreSubmission r;
        // Prepared first, so that the values set below are the ones that stand.
        prepareSubmissionRecord(r);
        r.userName = userName;
        r.password = "hemligt";
        r.score = score;
        r.bestPlayTime = 83000;
        r.totalPlayTime = 912345;
        return r;
    }
};

TEST_F(ScoreForm, ScrambleXorsEachByteWithTheRepeatingKeyAsUpperCaseHex) {
    EXPECT_EQ(scramble(""), "");
    EXPECT_EQ(scramble("A"), "40");                    // 0x41 ^ 0x01
    EXPECT_EQ(scramble(std::string(1, '\xFF')), "FE"); // a high byte stays one byte
    std::string nine = scramble("zzzzzzzzz");
    ASSERT_EQ(nine.size(), 18u);
    // The ninth byte meets key byte 0 again: 0x7A ^ 0x01 gives 7B at digits 0 and 16, while the
    // second byte gives 0x7A ^ 0x23 = 59.
    EXPECT_EQ(nine.substr(0, 2), nine.substr(16, 2)); // the key repeats every 8 bytes
    EXPECT_NE(nine.substr(0, 2), nine.substr(2, 2));
    EXPECT_EQ(scramble("abc"), scramble("abc"));
}

TEST_F(ScoreForm, CarriesEveryFieldInOrder) {
    ScoreSubmission r = record("anna@example.se", 120);
    // The three numbers come back as f6, f8 (0xCBF43926 in decimal) and f9. fa joins score and
    // user name, and fb is their sum with the score: 40000 + 120 = 40120.
    std::string body = buildScoreForm(r, 2345, 0xCBF43926u, 40000);
    FormFields fields = readForm(body);
    FormFields expected = {
        {"f1", "anna@example.se"},
        {"f2", "11"},
        {"f3", "hemligt"},
        {"f4", "120"},
        {"f5", "83000"},
        {"f5b", "912345"},
        {"f6", "2345"},
        {"f7", "CPU INTEL PENTIUM"},
        {"f8", "3421780262"},
        {"f9", "40000"},
        {"fa", "120anna@example.se"},
        {"fb", "40120"},
    };
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(body.rfind("f1=", 0), 0u);
    EXPECT_NE(body.back(), '&');
}

TEST_F(ScoreForm, NegativeScoreAndEmptyUserName) {
    ScoreSubmission r = record("", -120);
    FormFields fields = readForm(buildScoreForm(r, 0, 0, 0));
    // Stops the test on a wrong count, since the lines below index up to 11.
    ASSERT_EQ(fields.size(), 12u);
    EXPECT_EQ(fields[0].second, "");      // f1
    EXPECT_EQ(fields[3].second, "-120");  // f4
    EXPECT_EQ(fields[10].second, "-120"); // fa: the score alone
    EXPECT_EQ(fields[11].second, "-120"); // fb: no file, the score alone
}

TEST_F(ScoreForm, TextsGoOutInWindows1252) {
    ScoreSubmission r = record("åsa@gård.se", 5);
    r.password = "lösen€";
    FormFields fields = readForm(buildScoreForm(r, 1, 0, 0));
    // In UTF-8 the letter å takes two bytes; here it is the single byte E5, so the conversion
    // happens before the scrambling.
    EXPECT_EQ(fields[0].second, "\xE5sa@g\xE5rd.se");
    EXPECT_EQ(fields[2].second, "l\xF6sen\x80");
    EXPECT_EQ(fields[10].second, "5\xE5sa@g\xE5rd.se");
}

struct ReplyCase {
    std::string reply;
    int32_t resultCode;
    int32_t versionGameId;
    std::string resultText;
};

TEST(ScoreReply, ReadsCodeVersionAndText) {
    const ReplyCase cases[] = {
        {" 3\r\n", 3, 0, "3"},
        {"1\r\n12\r\n", 1, 12, "1\r\n12"},
        {"0", 0, 0, "0"},
        {"2\n", 2, 0, "2"},
        {"0\nabc", 0, 0, "0\nabc"},
        {"\t-7 later\n 4", -7, 4, "-7 later\n 4"},
        {"99999999999\n-99999999999", INT32_MAX, INT32_MIN, "99999999999\n-99999999999"},
        {std::string("0\n5\0\n9", 6), 0, 5, "0\n5"}, // the text ends at a NUL
        // Not a number first: never an acceptance.
        {"<html><body>500 Internal Server Error</body></html>", RESULT_NOT_A_NUMBER, 0,
            "<html><body>500 Internal Server Error</body></html>"},
        {"", RESULT_NOT_A_NUMBER, 0, ""},
        {" \r\n\t", RESULT_NOT_A_NUMBER, 0, ""},
        {"+\n3", RESULT_NOT_A_NUMBER, 3, "+\n3"},
        {"OK 0", RESULT_NOT_A_NUMBER, 0, "OK 0"},
    };
    for (const ReplyCase& c : cases) {
        ScoreSubmission r;
        // Starts at 1, so a case that expects 0 proves that the field is written even when the
        // reply has no second number.
        r.versionGameId = 1;
        readScoreReply(r, c.reply);
        EXPECT_EQ(r.resultCode, c.resultCode) << c.reply;
        EXPECT_EQ(r.versionGameId, c.versionGameId) << c.reply;
        EXPECT_EQ(r.resultText, c.resultText) << c.reply;
    }
}

TEST(ScoreReply, KeepsAtMost255CharactersOfText) {
    ScoreSubmission r;
    readScoreReply(r, "0" + std::string(400, 'x'));
    EXPECT_EQ(r.resultCode, 0);
    // The code's digit counts towards the limit: 1 + 254 = 255.
    EXPECT_EQ(r.resultText, "0" + std::string(254, 'x'));
}

TEST(ScoreReply, TrimRemovesOnlyBlanksTabsAndLineEndsAtBothEnds) {
    std::string reply = " \t\r\n1 \n 2\v\r\n ";
    trimReply(reply);
    // The vertical tab stays, although isspace would count it as white space, and so do the blanks
    // around the inner line end.
    EXPECT_EQ(reply, "1 \n 2\v");
}

TEST(ScoreReply, ReplayTokenComesOnlyFromAnAcceptancesThirdLine) {
    struct Case {
        const char* reply;
        const char* token;
    };
    // A token of 129 characters is refused as too long. The string is a named variable because a
    // Case keeps only the pointer from c_str(), which must stay valid through the loop.
    std::string longToken = "0\r\n1\r\nreplay " + std::string(129, 'a');
    for (const Case& c : {Case{"0\r\n1\r\nreplay 3fa9-b.C0\r\n", "3fa9-b.C0"}, Case{"\r\n0\n1\nreplay abc", "abc"}, Case{"0\r\n1", ""},
             Case{"0", ""}, Case{"0\r\n1\r\nreplay ", ""}, Case{"0\r\n1\r\nreplay ab/../x", ""}, Case{"0\r\n1\r\nreplay a?b=c", ""},
             Case{"0\r\n1\r\nreplay a b", ""}, Case{"0\r\nreplay abc", ""}, Case{"0\r\n1\r\nproof abc", ""}, Case{longToken.c_str(), ""}})
        EXPECT_EQ(replayToken(c.reply), c.token) << c.reply;
}

TEST(FileIntegrity, IsTheCrc32OfEveryByteAndCountsThem) {
    std::string path = ::testing::TempDir() + "didavav-integrity.bin";
    // A value no file here has, so the 0 expected below must have been written by the call.
    uint32_t length = 77;
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read.
        std::ofstream(path, std::ios::binary) << "";
    }
    EXPECT_EQ(fileIntegrityOf(path, length), 0u);
    EXPECT_EQ(length, 0u);
    {
        std::ofstream(path, std::ios::binary) << "123456789";
    }
    // The well-known CRC-32 check value for these nine digits.
    EXPECT_EQ(fileIntegrityOf(path, length), 0xCBF43926u);
    EXPECT_EQ(length, 9u);
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    {
        std::ofstream(path, std::ios::binary) << big;
    }
    uint32_t first = fileIntegrityOf(path, length);
    EXPECT_EQ(length, 200000u);
    // Flips a single bit far into the file, so a reader that stopped after a first block would
    // miss the change.
    big[150000] ^= 1;
    {
        std::ofstream(path, std::ios::binary) << big;
    }
    EXPECT_NE(fileIntegrityOf(path, length), first);
    std::remove(path.c_str());
    // A missing file gives the same pair as an empty one, 0 and 0, and the old length does not
    // linger.
    EXPECT_EQ(fileIntegrityOf(path, length), 0u);
    EXPECT_EQ(length, 0u);
}

} // namespace
