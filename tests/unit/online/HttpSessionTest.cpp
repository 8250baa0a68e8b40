/*
 * Sends score requests while the headless HTTP layer pretends that its library or one of its
 * functions is missing, and checks which result code and text reach the record. The switches are
 * globals set before a session is used, so they steer both a bare HttpSession and the whole of
 * submitScore. A malformed server address is tested the same way and must win over a missing
 * library function.
 */
#include "online/HttpSession.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"
#include "platform/headless/HeadlessHttp.h"
#include "platform/headless/HeadlessOptions.h"
#include "unit/TestEnvironment.h"

namespace {

class MissingHttp : public ::testing::Test {
protected:
    // The switches and the environment outlive a test, so they are put back here. The variable is
    // cleared before the reload, since the reload reads the environment again.
    void TearDown() override {
        headless::httpMissing = false;
        headless::httpMissingFunction.clear();
        clearEnvironment("DIDAVAV_SERVER");
        reloadServerConfig();
    }
};

TEST_F(MissingHttp, WithoutTheLibraryNothingIsSentAndTheCallIsNamedWhenOneIsMissing) {
    struct Case {
        bool libraryMissing;
        const char* function;
        const char* text;
    };
    const Case cases[] = {
        {true, "", "Kunde inte hitta WinInet.dll"},
        {false, "InternetOpenA", "Kunde inte hitta funktionen InternetOpenA i WinInet.dll"},
        {false, "HttpSendRequestA", "Kunde inte hitta funktionen HttpSendRequestA i WinInet.dll"},
    };
    for (const Case& c : cases) {
        headless::httpMissing = c.libraryMissing;
        headless::httpMissingFunction = c.function;
        HttpSession session;
        ScoreSubmission record;
        // Opening succeeds even with nothing to call; the failure shows first in postRequest,
        // which returns no value and fills in the code and text.
        ASSERT_TRUE(session.open(record));
        EXPECT_FALSE(session.postRequest(record, "/r0003.asp", "", "x=1").has_value()) << c.text;
        EXPECT_EQ(record.resultCode, RESULT_NO_HTTP) << c.text;
        EXPECT_EQ(record.resultText, c.text);
    }
}

TEST_F(MissingHttp, SubmitScoreReportsMinusOneAndNoReply) {
    headless::httpMissing = true;
    ScoreSubmission record;
    record.userName = "anna@example.se";
    record.password = "x";
    record.score = 50;
    EXPECT_EQ(submitScore(record), -1);
    EXPECT_EQ(record.resultCode, RESULT_NO_HTTP);
    EXPECT_FALSE(record.replyArrived);
    // The -1 is only the return value; the record keeps the score it was given.
    EXPECT_EQ(record.score, 50);
    EXPECT_EQ(record.versionGameId, 1);
}

TEST_F(MissingHttp, ABrokenServerSettingRefusesToSubmitAndSaysWhy) {
    // The library would be there: it must not even be asked.
    headless::httpMissingFunction = "InternetOpenA";
    setEnvironment("DIDAVAV_SERVER", "evil.test/x?y=");
    reloadServerConfig();
    ScoreSubmission record;
    record.userName = "anna@example.se";
    record.password = "x";
    record.score = 50;
    EXPECT_EQ(submitScore(record), -1);
    // Had the library been asked, the missing InternetOpenA would have given RESULT_NO_HTTP here
    // instead.
    EXPECT_EQ(record.resultCode, RESULT_BAD_SERVER);
    EXPECT_NE(record.resultText.find("DIDAVAV_SERVER"), std::string::npos) << record.resultText;
    EXPECT_EQ(failureReason(record), record.resultText);
    EXPECT_EQ(record.score, 50);
}

} // namespace
